// The layer-shell protocol's client header, which names an argument "namespace": renamed here
// so C++ can read it.
#pragma once

#define namespace name_space
#include <wlr-layer-shell-unstable-v1-client-protocol.h>
#undef namespace
