// palvexa-metafile KIND: reads a metafile of that kind ("wmf" or "emf") on standard input and
// writes "WIDTH HEIGHT\n" followed by the SVG drawing on standard output. Exit status 0 when it
// converted, 1 when the data is not a picture of that kind. The program runs it in a process
// of its own, under limits, because the converters are not safe on damaged files.
#include "platform/metafile.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

QByteArray readAll(int fd) {
    QByteArray data;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0)
            data.append(chunk, qsizetype(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    return data;
}

bool writeAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        length -= size_t(n);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const auto picture = platform::metafileToSvg(QByteArray(argv[1]), readAll(STDIN_FILENO));
    if (!picture)
        return 1;
    const std::string size =
        std::to_string(picture->size.width()) + ' ' + std::to_string(picture->size.height()) + '\n';
    if (!writeAll(STDOUT_FILENO, size.data(), size.size()) ||
        !writeAll(STDOUT_FILENO, picture->svg.constData(), size_t(picture->svg.size())))
        return 3;
    return 0;
}
