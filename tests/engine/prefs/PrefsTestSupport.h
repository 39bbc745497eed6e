/*
 * Gives the prefs tests a scratch directory, a view of what was logged, and whole-file byte
 * access. TempDir and LogCapture are scoped: each takes effect in its constructor and undoes
 * itself in its destructor, and neither can be copied. LogCapture swaps the process-wide default
 * logger, so nested captures have to end in reverse order of creation.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

namespace engine::test {

/// A fresh directory under $TMPDIR (or /tmp), removed with everything in it.
class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/gapcar-prefs-XXXXXX";
        // mkdtemp writes the chosen name over the six X's in place, so after this call `pattern`
        // holds the real path.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
        m_path = pattern;
    }
    ~TempDir() {
        // Errors land in `ec` and are dropped, so a cleanup that fails does not throw out of the
        // destructor.
        std::error_code ec;
        // Tests make read-only folders; give write access back so everything can go.
        for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            // This comes before the iterator steps on, because that step is what opens the folder.
            if (it->is_directory(ec)) std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, ec);
        }
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// Routes spdlog's default logger into a string for the lifetime of the object, one "level: message" per line.
class LogCapture {
public:
    LogCapture() : m_previous(spdlog::default_logger()) {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(m_stream);
        sink->set_pattern("%l: %v");
        auto logger = std::make_shared<spdlog::logger>("prefs-test", sink);
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Text() const { return m_stream.str(); }
    /// The captured lines that start with `level` ("warning", "error", ...).
    std::vector<std::string> Lines(const std::string& level) const {
        std::vector<std::string> out;
        std::istringstream in(m_stream.str());
        for (std::string line; std::getline(in, line);) {
            // Searching back from position 0 can only match a prefix, so "error" finds "error: x"
            // but not "info: error: x".
            if (line.rfind(level + ": ", 0) == 0) out.push_back(line);
        }
        return out;
    }

private:
    // The sink keeps a reference to this stream; the destructor restores the old logger before the
    // stream goes.
    std::ostringstream m_stream;
    std::shared_ptr<spdlog::logger> m_previous;
};

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace engine::test
