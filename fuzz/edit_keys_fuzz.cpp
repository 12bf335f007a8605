// The EDIT control under any sequence of keys, typed characters and clicks: its text stays
// within its limit and free of control characters, and its selection within its text.
#include <string>

#include "fuzz/dialog_env.h"

namespace {

using Kind = display::InputEvent::Kind;

// Drives three edit controls with events decoded from the fuzzer's bytes, then checks what they
// hold. The dialog is built anew for each input, while the environment that feeds it events is
// static and outlives them all. The three controls get the same limit before the first event.
// check() runs only after the last step and a final pump, so a finding shows the end state and not
// the step that caused it.
void check(HWND dlg, int id, size_t limit)
{
    char text[512] = "";
    const int n = GetDlgItemText(dlg, id, text, sizeof text);
    const LRESULT length = SendDlgItemMessage(dlg, id, WM_GETTEXTLENGTH, 0, 0);
    // The string's size stops at the first zero byte, so a zero inside the text shows up here as a
    // difference from n.
    if (n < 0 || size_t(n) != std::string(text).size() || length != n)
        fuzz::fail("the text's length is told three ways differently");
    if (size_t(n) > limit)
        fuzz::fail("the text is longer than its limit");
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(text[i]) < 0x20)
            fuzz::fail("a control character went into the text");
    // The low word is the selection's start and the high word its end; equal words are a bare
    // caret, which may stand at n, after the last character.
    const DWORD sel = static_cast<DWORD>(SendDlgItemMessage(dlg, id, EM_GETSEL, 0, 0));
    if (LOWORD(sel) > HIWORD(sel) || HIWORD(sel) > n)
        fuzz::fail("the selection lies outside the text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::DialogEnv env;
    fuzz::Input in(data, size);
    const fuzz::DialogEnv::Dialog dialog(env);
    HWND dlg = dialog.hwnd;
    const size_t limit = in.pick(40);   // 0: the default limit
    for (int id : {fuzz::kPlainEdit, fuzz::kNarrowEdit, fuzz::kPasswordEdit})
        SendDlgItemMessage(dlg, id, EM_LIMITTEXT, limit, 0);
    static const uint16_t kKeys[] = {VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_DELETE, VK_INSERT, VK_TAB, VK_UP, VK_DOWN};
    for (int steps = 0; steps < 200 && !in.empty(); ++steps) {
        // Bit 7 holds Shift, bit 6 holds Control and the low six bits choose the action: 0x81 is
        // VK_RIGHT with Shift, 0x4A a click with Control.
        const uint8_t op = in.byte();
        const bool shift = op & 0x80, control = op & 0x40;
        if (shift)
            env.key(VK_SHIFT, 0, true);
        if (control)
            env.key(VK_CONTROL, 0, true);
        switch (op & 0x3F) {
        case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: {
            const uint16_t vk = kKeys[op & 0x0F];
            env.key(vk, vk == VK_TAB ? '\t' : 0, true);
            env.key(vk, 0, false);
            break;
        }
        case 9:
            env.key(VK_BACK, '\b', true);
            env.key(VK_BACK, 0, false);
            break;
        case 10: {
            const int x = 16 + in.pick(160), y = 40 + in.pick(60);
            env.mouse(Kind::MouseMove, x, y);
            env.mouse(Kind::ButtonDown, x, y);
            if (in.byte() & 1)
                env.mouse(Kind::MouseMove, 16 + in.pick(160), y);
            env.mouse(Kind::ButtonUp, x, y);
            break;
        }
        default: {   // a character, control characters included
            const uint8_t ch = in.byte();
            env.key('A', ch, true);
            env.key('A', 0, false);
        }
        }
        // Modifiers are released within the step, since the static environment could otherwise
        // carry them into later steps and inputs.
        if (control)
            env.key(VK_CONTROL, 0, false);
        if (shift)
            env.key(VK_SHIFT, 0, false);
    }
    env.pump(dlg);
    const size_t cap = limit ? limit : 30000;   // EM_LIMITTEXT 0: the default limit of 30000
    for (int id : {fuzz::kPlainEdit, fuzz::kNarrowEdit, fuzz::kPasswordEdit})
        check(dlg, id, cap);
    return 0;
}
