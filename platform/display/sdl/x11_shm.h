// Memory shared with the X server (MIT-SHM): pixels it reads or writes in place, rather than
// through the connection.
#pragma once

#include <cstddef>
#include <memory>

struct _XDisplay;

namespace display::x11 {

class Session;

class SharedSegment {
public:
    // bytes of zero-filled memory, attached on the server; attached() is false where the server
    // has no MIT-SHM or refused it (a display on another machine), and the memory is then not
    // there at all.
    SharedSegment(const Session& session, size_t bytes);
    ~SharedSegment();
    SharedSegment(const SharedSegment&) = delete;
    SharedSegment& operator=(const SharedSegment&) = delete;

    bool attached() const { return m_attached; }
    char* data() const;
    size_t size() const { return m_bytes; }
    // The server lets go of it (and has, when this returns); the memory stays until destruction.
    void detach();
    // XShmSegmentInfo for the images that use it.
    void* info() const { return m_info.get(); }

private:
    struct Info;
    _XDisplay* m_display;
    size_t m_bytes;
    std::unique_ptr<Info> m_info;
    bool m_attached = false;
};

}  // namespace display::x11
