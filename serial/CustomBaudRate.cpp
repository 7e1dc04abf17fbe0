// Rates that termios has no constant for, through the kernel's termios2. Apart from the rest
// because the kernel's termios header clashes with the C library's.
#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <cstdint>

extern "C" int ioctl(int fd, unsigned long request, ...);

bool setCustomBaudRate(int fd, uint32_t rate) {
    termios2 t{};
    if (ioctl(fd, TCGETS2, &t) != 0)
        return false;
    if (t.c_ispeed == rate && t.c_ospeed == rate && (t.c_cflag & CBAUD) == BOTHER)
        return true;
    t.c_cflag &= ~CBAUD;
    t.c_cflag |= BOTHER;
    t.c_ispeed = rate;
    t.c_ospeed = rate;
    return ioctl(fd, TCSETS2, &t) == 0;
}
