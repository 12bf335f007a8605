// The one way the platform's fallible internal calls fail: a Result holds the value or an
// Error, which is one line for the user and, where the failure ends a run, its exit status.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace base {

struct Error {
    std::string message;
    int status = 0;   // the run's exit status when this ends it; 0 where the caller decides
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Error error) : m_error(std::move(error)) {}

    explicit operator bool() const { return m_value.has_value(); }
    T& operator*() { return *m_value; }
    const T& operator*() const { return *m_value; }
    T* operator->() { return &*m_value; }
    const T* operator->() const { return &*m_value; }
    const Error& error() const { return m_error; }   // empty while there is a value

private:
    std::optional<T> m_value;
    Error m_error;
};

// A call that gives nothing back but may fail.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)), m_failed(true) {}

    explicit operator bool() const { return !m_failed; }
    const Error& error() const { return m_error; }

private:
    Error m_error;
    bool m_failed = false;
};

}  // namespace base
