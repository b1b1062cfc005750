// Any text handed to an import, as a document or as a code: read without a
// crash, and whatever is accepted writes back to a document that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/save_code.h"
#include "app/save_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (savedoc::looksLikeCode(text)) {
        std::string document;
        if (savedoc::decodeCode(text, document)) return 0;
        text = std::move(document);
    }
    savedoc::SaveDocument doc, again;
    if (savedoc::readDocument(text, doc)) return 0;
    const std::string written = savedoc::writeDocument(doc);
    if (savedoc::readDocument(written, again) || again.settings != doc.settings || again.wallet != doc.wallet ||
        again.exportedAt != doc.exportedAt)
        std::abort();
    std::string unpacked;
    if (savedoc::decodeCode(savedoc::encodeCode(savedoc::writeDocument(doc, -1)), unpacked) ||
        savedoc::readDocument(unpacked, again) || again.settings != doc.settings)
        std::abort();
    return 0;
}
