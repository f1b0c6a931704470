#include "framework/utilities.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace QuelvarEffects {

int ABS(int a) {
    // Two's complement: the most negative int stays itself, without overflowing.
    return a < 0 ? static_cast<int>(0u - static_cast<unsigned>(a)) : a;
}

float ABS(float a) { return std::fabs(a); }

float RandFloat() { return static_cast<float>(std::rand() % 65535) * 1.5259022e-05f; }

// Written as "at least" tests so that NaN falls to the smallest choice.
int CalcFFTLength(float x) {
    if (x >= 0.67f) return 2048;
    if (x >= 0.33f) return 1024;
    return 512;
}

int CalcFFTOverlaps(float x) {
    if (x >= 0.67f) return 8;
    if (x >= 0.33f) return 4;
    return 2;
}

namespace {

// Writes the digits of m, most significant first; returns the position after the last digit.
char* writeDigits(uint32_t m, char* out) {
    int digits = 1;
    uint64_t power = 1;
    if (m > 9) {
        power = 10;
        for (;;) {
            ++digits;
            if (m < 10 * power) break;
            power *= 10;
        }
    }
    for (int d = 0; d < digits; ++d) {
        *out++ = static_cast<char>('0' + (m / power) % 10);
        power /= 10;
    }
    return out;
}

}  // namespace

void itoa(int n, char text[]) {
    char* out = text;
    uint32_t m = static_cast<uint32_t>(n);
    if (n < 0) {
        *out++ = '-';
        m = 0u - m;
    }
    *writeDigits(m, out) = 0;
}

void ftoa(float v, char text[]) {
    char* out = text;
    if (v < 0.0f) {
        *out++ = '-';
        v = -v;
    }
    // Texts no effect formats (NaN, infinities, integer parts beyond an int) stay short.
    if (!(v < 2147483520.0f)) {
        std::strcpy(out, std::isnan(v) ? "nan" : "big");
        return;
    }
    out = writeDigits(static_cast<uint32_t>(static_cast<int>(v)), out);
    char* point = out;
    *out++ = '.';
    const float scales[3] = {10.0f, 100.0f, 1000.0f};
    for (float scale : scales) {
        const float product = v * scale;
        *out++ = static_cast<char>('0' + static_cast<int64_t>(product) % 10);
    }
    while (out > point && out[-1] == '0') --out;
    if (out == point + 1) out = point;  // only the point is left
    *out = 0;
}

float BearingFromVector(float x, float y) {
    if (x * x + y * y < 0.0001f) y = y + 0.0001f;
    if (x < 0.0f) return -BearingFromVector(-x, y);
    if (y < 0.0f) return 3.14159265f - BearingFromVector(x, -y);
    if (y >= x) return std::atan(x / y);
    return 1.57079633f - BearingFromVector(y, x);
}

namespace {

constexpr float kStickScale = 0.86206895f;  // 1 / 1.16

float stickEdge(float u) {
    const float difference = 13600.0f - u * u;
    return static_cast<float>(std::sqrt(static_cast<double>(difference)) *
                              static_cast<double>(kStickScale));
}

}  // namespace

void MapPsxStickToCircle(float& x, float& y) {
    if (x >= 100.0f) {
        x = MIN(stickEdge(y), 100.0f);
        y = kStickScale * y;
    } else if (x > -100.0f) {
        x = kStickScale * x;
        if (y >= 100.0f)
            y = MIN(stickEdge(x), 100.0f);
        else if (y > -100.0f)
            y = kStickScale * y;
        else
            y = MAX(-stickEdge(x), -100.0f);
    } else {
        x = MAX(-stickEdge(y), -100.0f);
        y = kStickScale * y;
    }
    const float r = std::sqrt(x * x + y * y);
    if (r > 100.0f) {
        x = x * (100.0f / r);
        y = y * (100.0f / r);
    }
}

void MapPsxStickToSquare(float& x, float& y) {
    MapPsxStickToCircle(x, y);
    const float s = 1.414f * x;
    if (s > -100.0f && s < 100.0f) {
        y = static_cast<float>(100.0 * y / std::sqrt(10000.0 - static_cast<double>(x) * x));
        x = s;
    } else {
        x = static_cast<float>(100.0 * x / std::sqrt(10000.0 - static_cast<double>(y) * y));
        y = 1.414f * y;
    }
}

bool OpenUrlWith(const char opener[], const char url[]) {
    // Everything the children need is made before the fork: after it, in a process that may
    // run other threads, they only make system calls.
    char* argv[] = {const_cast<char*>(opener), const_cast<char*>(url), nullptr};
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;

    // Two forks: the middle child exits at once and is reaped here, so the opener is adopted
    // by init. Nothing of ours waits for the browser, and a host may unload the plug-in the
    // moment this returns.
    const pid_t middle = fork();
    if (middle == 0) {
        if (fork() == 0) {
            // Descriptors the host opened (its display connection, its files) stay with it.
            if (report[1] > 3) close_range(3, static_cast<unsigned>(report[1]) - 1, 0);
            close_range(static_cast<unsigned>(report[1]) + 1, ~0u, 0);
            execvp(opener, argv);
            const int error = errno;
            (void)!write(report[1], &error, sizeof error);
            _exit(127);
        }
        _exit(0);
    }
    close(report[1]);
    if (middle < 0) {
        close(report[0]);
        return false;
    }
    while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {}
    // The write end closes on a successful exec, so end of file means the opener runs.
    int error = 0;
    ssize_t got;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {}
    close(report[0]);
    return got == 0;
}

void OpenUrl(const char url[]) { OpenUrlWith("xdg-open", url); }

void LoadOnlineSupport() { OpenUrl("https://www.quelvar.com/support"); }

}  // namespace QuelvarEffects
