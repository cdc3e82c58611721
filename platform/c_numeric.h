// The C library's number formatting held at the C locale on this thread, for a
// library that writes a file format with printf (libxlsxwriter): the format
// fixes a decimal point, and a Russian desktop's LC_NUMERIC would put a comma.
// Only the calling thread changes, so a window on another thread keeps its locale.
#pragma once

namespace fd::platform {

class CNumericLocale {
public:
    CNumericLocale();
    ~CNumericLocale();
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    void* held_ = nullptr; // the locale handle this thread used before
    void* own_ = nullptr;  // the one made here, freed when done
    int mode_ = 0;
};

} // namespace fd::platform
