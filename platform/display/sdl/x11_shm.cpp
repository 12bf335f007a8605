// A System V segment attached on the server, checked with a round trip: a server on another
// machine accepts XShmAttach on the connection and refuses it only in an error that follows.
#include "x11_shm.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include "platform/display/sdl/x11_session.h"

namespace display::x11 {

struct SharedSegment::Info : XShmSegmentInfo {};

SharedSegment::SharedSegment(const Session& session, size_t bytes)
    : m_display(session.display()), m_bytes(bytes), m_info(std::make_unique<Info>())
{
    m_info->shmaddr = nullptr;
    if (bytes == 0 || !XShmQueryExtension(m_display))
        return;
    m_info->shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (m_info->shmid < 0)
        return;
    void* at = shmat(m_info->shmid, nullptr, 0);
    if (at != reinterpret_cast<void*>(-1)) {
        // Its pages made in one call rather than a fault each as the first frame is written
        // (an 8K screen is 33,000 of them); where the kernel cannot, the faults do it.
        madvise(at, bytes, MADV_POPULATE_WRITE);
        m_info->shmaddr = static_cast<char*>(at);
        m_info->readOnly = False;
        const unsigned long mark = session.error_mark();
        m_attached = XShmAttach(m_display, m_info.get()) && session.took_requests_since(mark);
    }
    shmctl(m_info->shmid, IPC_RMID, nullptr);   // gone with the last detach, however we end
    if (!m_attached && m_info->shmaddr) {
        shmdt(m_info->shmaddr);
        m_info->shmaddr = nullptr;
    }
}

SharedSegment::~SharedSegment()
{
    detach();
    if (m_info->shmaddr)
        shmdt(m_info->shmaddr);
}

char* SharedSegment::data() const { return m_info->shmaddr; }

void SharedSegment::detach()
{
    if (!m_attached)
        return;
    XShmDetach(m_display, m_info.get());
    XSync(m_display, False);
    m_attached = false;
}

}  // namespace display::x11
