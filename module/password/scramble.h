// The stored form of a password and the one rule by which a typed password is compared with it.
#pragma once

#include <windows.h>

constexpr int PasswordBufferSize = 21;   // 20 characters and the terminating zero
constexpr int PasswordMaxLength = 20;
constexpr BYTE ScrambleEndChar = 'K';

BYTE ScrambleStep(BYTE c, int k);
void ScramblePassword(LPSTR text);
