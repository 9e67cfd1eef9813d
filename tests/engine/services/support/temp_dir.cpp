/*
 * Implements the test helpers for temporary directories, small file access and log capture. The
 * file helpers report trouble through their results, while TempDir's constructor throws.
 */
#include "temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine::test {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/salon-test-XXXXXX";
    // mkdtemp writes the final name over the X characters, so it needs a writable buffer with a
    // closing null, which the string's range does not include.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = buffer.data();
}

TempDir::~TempDir() {
    // With an error code a failed removal is ignored instead of throwing out of a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::vector<std::string> TempDir::list() const {
    return listDirectory(path_);
}

std::vector<std::string> listDirectory(const std::string& path) {
    std::vector<std::string> names;
    std::error_code ec;
    // If the directory can't be opened, the iterator starts at its end and the list stays empty.
    for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream out;
    // An empty file sets the fail bit on the output stream, but str() still gives an empty text,
    // not "<missing>".
    out << in.rdbuf();
    return out.str();
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return bool(out);
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

LogCapture::LogCapture() {
    // Lines are not passed on to the previous observer while this one is set. The lambda holds
    // this, so the object must stay where it is.
    previous_ = setLogObserver([this](LogLevel level, const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.emplace_back(level, text);
    });
}

LogCapture::~LogCapture() {
    // Nested captures must end in reverse order, or an observer of a dead capture is put back.
    setLogObserver(std::move(previous_));
}

int LogCapture::count(LogLevel level, const std::string& text) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const auto& line) {
        // Higher levels count too: asking for warnings also finds errors.
        return static_cast<int>(line.first) >= static_cast<int>(level) &&
               line.second.find(text) != std::string::npos;
    }));
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [level, text] : lines_)
        out.push_back(std::string("[") + logLevelName(level) + "] " + text);
    return out;
}

}  // namespace engine::test
