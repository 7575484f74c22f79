#pragma once

namespace zorv::platform {

/// While it lives, C libraries called by this thread take narrow text for UTF-8, whatever the user's
/// locale is. Windows needs nothing: there they go by way of wide text.
class Utf8Locale {
public:
    Utf8Locale();
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;
    ~Utf8Locale();

private:
    void* previous_ = nullptr;
};

} // namespace zorv::platform
