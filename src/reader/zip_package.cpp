/*
 * Gives read access to a zip archive held in memory: libzip reads straight from the caller's
 * bytes, Entry unpacks one named entry whole, and the destructor closes the archive without
 * writing.
 */
#include "reader/zip_package.h"

#include <zip.h>

namespace kv::reader {

TZipPackage::TZipPackage(const QByteArray& Bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(Bytes.constData(), zip_uint64_t(Bytes.size()), 0, &error);
    FZip = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    // zip_open_from_source takes over the source only when it succeeds, so after a failed open it
    // is freed here.
    if (!FZip && source) zip_source_free(source);
}

TZipPackage::~TZipPackage() {
    if (FZip) zip_discard(FZip);
}

bool TZipPackage::Entry(const char* Name, uint64_t MaxBytes, QByteArray& Data, bool* Present) const {
    Data.clear();
    if (Present) *Present = false;
    if (!FZip) return false;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(FZip, Name, 0, &st) != 0) return true;
    if (Present) *Present = true;
    // Checked before the buffer is allocated, so MaxBytes also bounds the memory taken.
    if (!(st.valid & ZIP_STAT_SIZE) || st.size > MaxBytes) return false;
    zip_file_t* f = zip_fopen(FZip, Name, 0);
    if (!f) return false;
    QByteArray data(static_cast<qsizetype>(st.size), Qt::Uninitialized);
    const zip_int64_t n = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) return false;
    Data = std::move(data);
    return true;
}

} // namespace kv::reader
