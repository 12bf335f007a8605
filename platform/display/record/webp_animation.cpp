// libwebp's WebPAnimEncoder: it keeps only the pixels that changed from frame to frame and the
// encoded frames; the one picture handed to it is reused for every frame.
#include "webp_animation.h"

namespace display {

namespace {

// Lossless effort: kaleidoscope frames change a few small boxes, which the encoder cuts out
// and encodes alone, so a low preset costs little size and keeps a 1080p run fast.
constexpr int kLosslessPreset = 1;

class EncodeTimer {
public:
    explicit EncodeTimer(std::chrono::nanoseconds& total) : m_total(total) {}
    ~EncodeTimer() { m_total += std::chrono::steady_clock::now() - m_start; }

private:
    std::chrono::nanoseconds& m_total;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

}  // namespace

base::Result<std::unique_ptr<WebpAnimation>> WebpAnimation::make(int width, int height)
{
    std::unique_ptr<WebpAnimation> a(new WebpAnimation);
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&a->m_config) ||
        !WebPConfigLosslessPreset(&a->m_config, kLosslessPreset) || !WebPPictureInit(&a->m_picture))
        return base::Error{"this libwebp does not match the version the program was built with"};
    options.anim_params.loop_count = 0;         // play forever, as a saver does
    options.anim_params.bgcolor = 0xFF000000;   // opaque black; every frame covers the canvas anyway
    a->m_config.exact = 1;                      // keep every pixel's colour as it is
    a->m_picture.use_argb = 1;
    a->m_picture.width = width;
    a->m_picture.height = height;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (!WebPPictureAlloc(&a->m_picture))
        return base::Error{"not enough memory for a " + size + " picture"};
    a->m_encoder = WebPAnimEncoderNew(width, height, &options);
    if (!a->m_encoder)
        return base::Error{"libwebp cannot make an animation of " + size};
    return a;
}

WebpAnimation::~WebpAnimation()
{
    if (m_encoder)
        WebPAnimEncoderDelete(m_encoder);
    WebPPictureFree(&m_picture);
}

base::Error WebpAnimation::fail(const char* what) const
{
    const char* why = WebPAnimEncoderGetError(m_encoder);
    return base::Error{std::string(what) + (why && *why ? std::string(": ") + why : std::string())};
}

base::Result<void> WebpAnimation::add(int timestamp_ms)
{
    EncodeTimer timer(m_encode_time);
    if (!WebPAnimEncoderAdd(m_encoder, &m_picture, timestamp_ms, &m_config))
        return fail("the WebP encoder failed on a frame");
    ++m_frames;
    return {};
}

base::Result<void> WebpAnimation::finish(int end_ms, WebpBytes& out)
{
    EncodeTimer timer(m_encode_time);
    if (!WebPAnimEncoderAdd(m_encoder, nullptr, end_ms, nullptr))
        return fail("the WebP encoder failed on the last frame");
    if (!WebPAnimEncoderAssemble(m_encoder, out.get()))
        return fail("the WebP encoder could not assemble the file");
    return {};
}

}  // namespace display
