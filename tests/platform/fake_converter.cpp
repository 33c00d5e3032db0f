// Stands in for palvexa-metafile: its input says how to misbehave. Whenever a limit fails to
// stop it, it answers with a good picture, so that the test sees the limit missing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>

namespace {
const char Good[] = "10 10\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                    "<rect width=\"10\" height=\"10\" fill=\"black\"/></svg>";
}

int main() {
    const std::string how((std::istreambuf_iterator<char>(std::cin)), {});
    if (how == "crash")
        std::abort();
    if (how == "sleep") // past the time limit without using the processor
        std::this_thread::sleep_for(std::chrono::seconds(20));
    if (how == "spin") { // past the time limit on the processor
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
        }
    }
    if (how == "hog") { // past the memory limit
        const size_t size = size_t(1) << 30;
        char* p = static_cast<char*>(std::malloc(size));
        if (!p)
            return 1;
        std::memset(p, 1, size);
    }
    if (how == "flood") { // more output than any picture
        const std::string chunk(1 << 20, ' ');
        std::fwrite("10 10\n", 1, 6, stdout);
        for (int i = 0; i < 100; ++i)
            std::fwrite(chunk.data(), 1, chunk.size(), stdout);
    }
    if (how == "huge") { // a size no picture has
        std::fputs("100000 100000\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>", stdout);
        return 0;
    }
    if (how == "fail")
        return 1;
    std::fputs(Good, stdout);
    return 0;
}
