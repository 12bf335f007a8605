// wl_seat, wl_pointer and wl_keyboard listeners: capabilities followed, the pointer's place and
// buttons, the keymap and the keys.
#include "seats.h"

#include <linux/input-event-codes.h>
#include <unistd.h>

#include <algorithm>

namespace display::wl {

// Tracks each Wayland seat in a heap-allocated record that owns its pointer and keyboard and
// serves as the data pointer of their C listeners. Capability events create and drop the two
// devices. Enter events note the surface a device is on, and later motion, button and key events,
// which name no surface themselves, are handed on with that one through the owner's callbacks.
// Cursor visibility is one flag shared by the seats, applied at each pointer enter and whenever it
// is set. The callbacks run inside event dispatch, so owner must outlive the record.
struct Seats::Seat {
    Seats* owner = nullptr;
    uint32_t global = 0;
    wl_seat* seat = nullptr;
    wl_pointer* pointer = nullptr;
    wl_keyboard* keyboard = nullptr;
    wl_surface* pointer_surface = nullptr;
    uint32_t enter_serial = 0;
    wl_surface* keyboard_surface = nullptr;
    XkbKeys keys;
    int repeat_delay_ms = 600;
    int repeat_rate = 25;

    // The devices go before the seat they were obtained from.
    ~Seat()
    {
        drop_pointer();
        drop_keyboard();
        if (seat)
            wl_seat_destroy(seat);
    }
    void drop_pointer()
    {
        if (!pointer)
            return;
        // The release request exists from interface version 3 on. With an older compositor just
        // the client's side of the object is destroyed, as sending a request it does not know
        // would be a protocol error.
        if (wl_pointer_get_version(pointer) >= WL_POINTER_RELEASE_SINCE_VERSION)
            wl_pointer_release(pointer);
        else
            wl_pointer_destroy(pointer);
        // Clearing the pointer lets a later capabilities event create a new one, and makes a
        // second drop do nothing.
        pointer = nullptr;
        pointer_surface = nullptr;
    }
    void drop_keyboard()
    {
        if (!keyboard)
            return;
        if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
            wl_keyboard_release(keyboard);
        else
            wl_keyboard_destroy(keyboard);
        keyboard = nullptr;
        keyboard_surface = nullptr;
    }
    void pointer_event(PointerEvent e)
    {
        // The seat is filled in here for all kinds, which is why the listeners below pass nullptr
        // for it.
        e.seat = seat;
        if (owner->on_pointer)
            owner->on_pointer(e);
    }
    void hide_cursor()
    {
        // A null surface means no cursor image. The request is valid with the serial of the latest
        // enter alone, so nothing is sent while the pointer is over none of our surfaces; the next
        // enter does it then.
        if (pointer && pointer_surface && !owner->m_cursor_visible)
            wl_pointer_set_cursor(pointer, enter_serial, nullptr, 0, 0);
    }
};

namespace {

Seats::Seat& seat_of(void* d) { return *static_cast<Seats::Seat*>(d); }

Button button_from_code(uint32_t code)
{
    return code == BTN_RIGHT ? Button::Right : code == BTN_MIDDLE ? Button::Middle : Button::Left;
}

// Events with no use here still have empty handlers, because libwayland aborts when an event
// arrives whose handler is null.
const wl_pointer_listener kPointer = {
    .enter =
        [](void* d, wl_pointer*, uint32_t serial, wl_surface* s, wl_fixed_t x, wl_fixed_t y) {
            Seats::Seat& seat = seat_of(d);
            seat.pointer_surface = s;
            // Stored before hide_cursor(), which sends this serial.
            seat.enter_serial = serial;
            seat.hide_cursor();
            seat.pointer_event({PointerEvent::Kind::Enter, s, wl_fixed_to_double(x), wl_fixed_to_double(y),
                                Button::Left, serial, nullptr});
        },
    .leave =
        [](void* d, wl_pointer*, uint32_t serial, wl_surface* s) {
            Seats::Seat& seat = seat_of(d);
            // Forgotten before the event is handed on, so hide_cursor() sends nothing until the
            // next enter; the event itself still names the surface left.
            seat.pointer_surface = nullptr;
            seat.pointer_event({PointerEvent::Kind::Leave, s, 0, 0, Button::Left, serial, nullptr});
        },
    .motion =
        [](void* d, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
            Seats::Seat& seat = seat_of(d);
            // An enter for a surface destroyed in the meantime brings a null one, and what follows
            // it is dropped. Motion carries no serial, hence the 0.
            if (seat.pointer_surface)
                seat.pointer_event({PointerEvent::Kind::Motion, seat.pointer_surface, wl_fixed_to_double(x),
                                    wl_fixed_to_double(y), Button::Left, 0, nullptr});
        },
    .button =
        [](void* d, wl_pointer*, uint32_t serial, uint32_t, uint32_t code, uint32_t state) {
            Seats::Seat& seat = seat_of(d);
            if (!seat.pointer_surface)
                return;
            PointerEvent e;
            e.kind = state == WL_POINTER_BUTTON_STATE_PRESSED ? PointerEvent::Kind::ButtonDown
                                                               : PointerEvent::Kind::ButtonUp;
            e.surface = seat.pointer_surface;
            e.button = button_from_code(code);
            e.serial = serial;
            seat.pointer_event(e);
        },
    .axis = [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {},
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, uint32_t, uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, uint32_t, int32_t) {},
    .axis_value120 = [](void*, wl_pointer*, uint32_t, int32_t) {},
};

const wl_keyboard_listener kKeyboard = {
    .keymap =
        [](void* d, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
            // The descriptor is the client's to close. A keymap in another format is not loaded,
            // so it is closed at once and the keys stay as they were.
            if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1)
                seat_of(d).keys.load(fd, size);
            else
                close(fd);
        },
    .enter =
        [](void* d, wl_keyboard*, uint32_t, wl_surface* s, wl_array*) {
            // The array of keys already held at this moment is not read: they produce no KeyEvent.
            Seats::Seat& seat = seat_of(d);
            seat.keyboard_surface = s;
            if (seat.owner->on_keyboard_focus)
                seat.owner->on_keyboard_focus(s);
        },
    .leave =
        [](void* d, wl_keyboard*, uint32_t, wl_surface*) {
            Seats::Seat& seat = seat_of(d);
            seat.keyboard_surface = nullptr;
            if (seat.owner->on_keyboard_focus)
                seat.owner->on_keyboard_focus(nullptr);
        },
    .key =
        [](void* d, wl_keyboard*, uint32_t, uint32_t, uint32_t code, uint32_t state) {
            Seats::Seat& seat = seat_of(d);
            KeyEvent e;
            e.down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
            e.key = seat.keys.key(code);
            e.surface = seat.keyboard_surface;
            e.delay_ms = seat.repeat_delay_ms;
            e.rate_per_s = seat.repeat_rate;
            // A release types nothing, so it carries the key without a character.
            if (!e.down)
                e.key.ch = 0;
            // A key without a vk is not handed on at all.
            if (e.key.vk && seat.owner->on_key)
                seat.owner->on_key(e);
        },
    .modifiers =
        [](void* d, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group) {
            seat_of(d).keys.set_modifiers(depressed, latched, locked, group);
        },
    .repeat_info =
        [](void* d, wl_keyboard*, int32_t rate, int32_t delay) {
            // Negative values become 0. Both are copied into each KeyEvent, so a change counts
            // from the next press; a rate of 0 means no repeat.
            seat_of(d).repeat_rate = std::max(0, rate);
            seat_of(d).repeat_delay_ms = std::max(0, delay);
        },
};

const wl_seat_listener kSeat = {
    .capabilities =
        [](void* d, wl_seat* s, uint32_t caps) {
            Seats::Seat& seat = seat_of(d);
            // The event gives the full set, not a change. With the pointer bit 1 and the keyboard
            // bit 2, a 3 creates both; a following 2 drops the pointer and leaves the existing
            // keyboard alone.
            if ((caps & WL_SEAT_CAPABILITY_POINTER) && !seat.pointer) {
                seat.pointer = wl_seat_get_pointer(s);
                wl_pointer_add_listener(seat.pointer, &kPointer, &seat);
            } else if (!(caps & WL_SEAT_CAPABILITY_POINTER)) {
                seat.drop_pointer();
            }
            if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) && !seat.keyboard) {
                seat.keyboard = wl_seat_get_keyboard(s);
                wl_keyboard_add_listener(seat.keyboard, &kKeyboard, &seat);
            } else if (!(caps & WL_SEAT_CAPABILITY_KEYBOARD)) {
                seat.drop_keyboard();
            }
        },
    .name = [](void*, wl_seat*, const char*) {},
};

}  // namespace

// Defaulted here rather than in the header, where Seat is incomplete and unique_ptr could not
// destroy it.
Seats::Seats() = default;
Seats::~Seats() = default;

// Takes over the wl_seat, which ~Seat destroys. The listener keeps the record's address; that
// stays valid when the vector grows, as just the unique_ptrs move.
void Seats::add(uint32_t global, wl_seat* seat)
{
    auto s = std::make_unique<Seat>();
    s->owner = this;
    s->global = global;
    s->seat = seat;
    wl_seat_add_listener(seat, &kSeat, s.get());
    m_seats.push_back(std::move(s));
}

// Destroys the record with its devices; an unknown global changes nothing. No leave or focus loss
// is reported from here.
void Seats::remove(uint32_t global)
{
    std::erase_if(m_seats, [&](const std::unique_ptr<Seat>& s) { return s->global == global; });
}

void Seats::set_cursor_visible(bool visible)
{
    m_cursor_visible = visible;
    for (auto& s : m_seats)
        s->hide_cursor();
}

}  // namespace display::wl
