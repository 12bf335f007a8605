// Where a layer keeps its state, all of it in one struct: made on first use (before any static
// initialiser of another file could ask, as the slot is constant-initialised) and replaced as a
// whole by a reset.
#pragma once

#include <memory>

namespace base {

template <class State>
class StateSlot {
public:
    constexpr StateSlot() = default;
    // Every call of the layer asks for it, so the question is answered inline.
    State& get() { return m_state ? *m_state : make(); }
    bool made() const { return m_state != nullptr; }
    void reset() { m_state = std::make_unique<State>(); }

private:
    [[gnu::noinline]] State& make()
    {
        reset();
        return *m_state;
    }
    std::unique_ptr<State> m_state;
};

}  // namespace base
