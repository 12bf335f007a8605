// The page side of the web display (an emscripten JS library): the canvas, the queue of DOM
// input the page fills (Module.tessInput), and the wait that suspends the program until input
// or a timer.
mergeInto(LibraryManager.library, {
  tess_web_screen: function (width, height) {
    var canvas = Module['canvas'];
    canvas.width = width;
    canvas.height = height;
    Module.tessContext = canvas.getContext('2d');
    if (Module['onScreen']) Module['onScreen'](width, height);
  },

  // XRGB words (B, G, R, X in memory) to the canvas's RGBA bytes.
  tess_web_put: function (pixels, stride, x, y, width, height) {
    var image = Module.tessContext.createImageData(width, height);
    var out = new Uint32Array(image.data.buffer);
    var src = pixels >> 2, o = 0;
    for (var row = 0; row < height; ++row, src += stride)
      for (var col = 0; col < width; ++col) {
        var p = HEAPU32[src + col];
        out[o++] = 0xFF000000 | ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
      }
    Module.tessContext.putImageData(image, x, y);
  },

  // Module.tessPictures maps a name to an ImageData the page made.
  tess_web_picture_size: function (name, width, height) {
    var p = (Module.tessPictures || {})[UTF8ToString(name)];
    if (!p) return 0;
    HEAP32[width >> 2] = p.width;
    HEAP32[height >> 2] = p.height;
    return 1;
  },

  tess_web_picture_pixels: function (name, into) {
    var p = Module.tessPictures[UTF8ToString(name)];
    var src = new Uint32Array(p.data.buffer), o = into >> 2;
    for (var i = 0; i < src.length; ++i) {
      var q = src[i];
      HEAPU32[o + i] = ((q & 0xFF) << 16) | (q & 0xFF00) | ((q >> 16) & 0xFF);
    }
  },

  // Where the page last saw the pointer, in screen pixels (Module.tessPointer); 0: not yet.
  tess_web_pointer: function (x, y) {
    var p = Module['tessPointer'] && Module['tessPointer']();
    if (!p) return 0;
    HEAP32[x >> 2] = p.x;
    HEAP32[y >> 2] = p.y;
    return 1;
  },

  tess_web_cursor: function (visible) {
    Module['canvas'].style.cursor = visible ? 'default' : 'none';
  },

  tess_web_wait: function (timeout) {
    return Asyncify.handleSleep(function (wakeUp) {
      var queue = Module.tessInput;
      if (queue.length) { wakeUp(); return; }
      var timer = null;
      var done = function () {
        if (timer !== null) clearTimeout(timer);
        Module.tessWake = null;
        wakeUp();
      };
      Module.tessWake = done;
      if (timeout >= 0) timer = setTimeout(done, timeout);
    });
  },

  tess_web_next_input: function (fields, code, codeSize, key, keySize) {
    var e = Module.tessInput.shift();
    if (!e) return 0;
    var f = [e.kind, e.x | 0, e.y | 0, e.button | 0, e.shift ? 1 : 0, e.ctrl ? 1 : 0];
    for (var i = 0; i < f.length; ++i) HEAP32[(fields >> 2) + i] = f[i];
    stringToUTF8(e.code || '', code, codeSize);
    stringToUTF8(e.key || '', key, keySize);
    return 1;
  },
});
