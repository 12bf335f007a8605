// The module's file-level values, back to what they were when a test that sets them ends: the
// module keeps them for the life of the process, as the original program does, and the next
// test of the same process must find them as the one before it did.
#pragma once

#include <cstring>
#include <type_traits>

#include "module/frame/frame.h"
#include "module/frame/internal.h"
#include "module/saver/intro.h"
#include "module/saver/kaleidoscope.h"
#include "module/saver/random.h"
#include "module/saver/settings.h"

namespace module_test {

// One value kept and put back (the module's values are plain data: numbers, handles, buffers).
template <class T>
class Kept {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    explicit Kept(T& value) : m_at(value) { std::memcpy(&m_saved, &value, sizeof(T)); }
    ~Kept() { std::memcpy(&m_at, &m_saved, sizeof(T)); }
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;

private:
    T& m_at;
    T m_saved;
};

class ModuleState {
    Kept<HINSTANCE> m_instance{ModuleInstance};
    Kept<char[40]> m_section{SaverSection};
    Kept<UINT> m_help{HelpMessage};
    Kept<HWND> m_window{SaverWindow};
    Kept<FARPROC> m_hook_instance{HelpHookInstance};
    Kept<HOOKPROC> m_next_hook{NextHelpHook};
    Kept<char[22]> m_protect_key{ProtectKey};
    Kept<char[13]> m_profile{ProfileFileName};
    Kept<char[22]> m_password_section{PasswordSection};
    Kept<char[16]> m_password_key{PasswordKey};
    Kept<char[255]> m_mismatch{MsgPasswordMismatch};
    Kept<char[30]> m_caption{CaptionChangePassword};
    Kept<char[255]> m_old_wrong{MsgOldPasswordWrong};
    Kept<SaverSettingsRecord> m_settings{SaverSettings};
    Kept<KaleidoscopeState> m_kaleidoscope{Kaleidoscope};
    Kept<IntroState> m_intro{Intro};
    Kept<RandomState> m_random{RandomGenerator};
};

}  // namespace module_test
