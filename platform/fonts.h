// Font set-up that can start before the application object exists.
#pragma once

#include <string_view>
#include <thread>

namespace fd::platform {

// Where Qt finds fonts through fontconfig (Linux), reading fontconfig's
// configuration files is a third of the program's start-up. It needs no
// display, so it is begun on a thread of its own before the application
// object connects to one, and awaited before Qt asks for any font. Elsewhere
// it does nothing.
class FontConfigLoad {
public:
    FontConfigLoad();
    ~FontConfigLoad() { wait(); }
    FontConfigLoad(const FontConfigLoad&) = delete;
    FontConfigLoad& operator=(const FontConfigLoad&) = delete;

    // Returns once the configuration is read; Qt then finds it ready.
    void wait()
    {
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::thread thread_;
};

// What a user of this system can do about a missing lesson font, in a few
// words for the warning: the package to install, or how to install a font.
std::string_view missingFontsRemedy();

} // namespace fd::platform
