// A call's printed lines, kept in memory instead of shown: the FILE* a call prints on, and
// what it printed.
#pragma once

#include <stdio.h>

#include <cstdlib>
#include <new>
#include <string_view>

namespace common {

class CapturedLines {
public:
    CapturedLines() : file_(open_memstream(&buffer_, &size_)) {
        if (file_ == nullptr) throw std::bad_alloc();
    }
    CapturedLines(const CapturedLines&) = delete;
    CapturedLines& operator=(const CapturedLines&) = delete;
    ~CapturedLines() {
        std::fclose(file_);
        std::free(buffer_);
    }

    FILE* file() const { return file_; }

    // Everything printed so far; valid until the next line is printed.
    std::string_view text() {
        std::fflush(file_);
        return {buffer_, size_};
    }

private:
    char* buffer_ = nullptr;
    size_t size_ = 0;
    FILE* file_;
};

}  // namespace common
