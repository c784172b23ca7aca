#pragma once
// What fuzz targets share: a message sink that answers every box with its first button and keeps
// nothing (a recording one would grow over a run), and scratch files of their own process.
#include "platform/message_sink.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz_support {

class QuietSink : public quarnel::IMessageSink {
public:
    QuietSink() { quarnel::SetMessageSink(this); }
    quarnel::MessageAnswer Show(const std::string&, const std::string&, quarnel::MessageKind,
                                quarnel::MessageButtons buttons) override {
        return quarnel::FirstButton(buttons);
    }
};

// A path in the temporary folder that no other process of the run uses.
inline std::string ScratchPath(const char* name) {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/" + std::to_string(::getpid()) + "-" + name;
}

inline bool WriteScratch(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

} // namespace fuzz_support
