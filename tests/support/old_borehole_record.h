/*
 * Writes the bytes of a borehole record as a given file version laid them out, and loads them back
 * through TProfil. The small writers append to one memory stream, and the larger ones (column,
 * sketch, diagram, record) call them in file order, asking at() which fields and widths the
 * version has. A test writes first and calls read() last, which also checks that the loader
 * consumed exactly what was written.
 */
#pragma once
// The record of a borehole ("TProfil", without the class name) as older versions of the program wrote
// it, field by field; shared by the borehole's record tests and the project file tests.

#include "core/borehole/borehole.h"
#include "core/foundation/file_format.h"
#include "core/foundation/kvd_types.h"
#include "core/foundation/stream_strings.h"
#include "core/logsymbols/blow_count_diagram.h"
#include "platform/rtl/stream.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace kv::test {

/// The record of one borehole in an older file, field by field as that version wrote it; the parts
/// (column, items, sketch, diagram) empty. Strings before 7.0 are 8-bit.
class OldRecord {
public:
    OldRecord(uint16_t Major, uint16_t Minor) : major(Major), minor(Minor) {}

    void i32(int32_t v) { s.WriteInt32(v); }
    void i16(int16_t v) { s.WriteInt16(v); }
    void f64(double v) { s.WriteDouble(v); }
    void b(uint8_t v) { s.WriteByte(v); }
    void str(const QString& v) {
        // Before 7.0 the length counts Latin-1 bytes, so "90°" goes out as the length 3 and three
        // bytes.
        if (at(7, 0)) {
            WriteStr(s, v);
        } else {
            const QByteArray a = v.toLatin1();
            s.WriteInt32(static_cast<int32_t>(a.size()));
            s.WriteBuffer(a.constData(), a.size());
        }
    }
    void shortStr(const QByteArray& v) {
        // The length has a single byte, so the text may hold at most 255 bytes.
        s.WriteByte(static_cast<uint8_t>(v.size()));
        s.WriteBuffer(v.constData(), v.size());
    }
    void emptyList(bool sorted) {
        // A sorted list has one more byte in front, and the count is 32 bits wide from 2.0 on. An
        // empty sorted list takes 4 bytes in version 1.5 and 6 bytes in 2.0.
        if (sorted) b(0);
        b(1);
        if (at(2, 0))
            i32(0);
        else
            i16(0);
    }
    void placement() {
        for (int i = 0; i < 5; ++i)
            at(2, 0) ? i32(0) : i16(0);
    }
    /// An empty column (no name, no layers) with its staff.
    void column() {
        if (at(2, 0))
            str("");
        else
            shortStr("");
        for (int i = 0; i < 2; ++i)
            at(2, 0) ? i32(500) : i16(500);
        f64(0);
        f64(0);
        if (at(3, 0)) {
            f64(0);
            i32(taBenchmark);
        } else {
            b(0);
        }
        i32(100);
        for (int i = 0; i < 8; ++i)
            at(2, 0) ? i32(100) : i16(100);
        f64(0.1);
        emptyList(true);
        // staff
        f64(1);
        f64(2);
        placement();
        b(0);
        f64(1);
        b(1);
        b(1);
        if (at(3, 0)) {
            b(taBenchmark);
            f64(0);
            f64(0);
            b(1);
        } else {
            b(0);
        }
        if (at(3, 0)) { // page setup: margins, size, orientation, paper
            for (int32_t v : {20, 20, 20, 20, 210, 297, 0, 4})
                i32(v);
        }
    }
    void sketch() {
        column();
        at(2, 0) ? i32(10) : i16(10);
        b(0);
        b(1); // visible
        if (at(6, 5)) {
            b(1);
            str("");
        }
        if (at(7, 0)) i32(0);
        emptyList(true);
        emptyList(false);
    }
    void diagram() {
        f64(0);
        f64(4.5);
        placement();
        // From 2.0 on the row count is the program's own constant. Only row 3 holds a value, 17,
        // so a table read from the wrong place shows.
        if (at(2, 0)) {
            for (int i = 0; i < TSchlagzahldiagramm::RowCount; ++i)
                i32(i == 3 ? 17 : 0);
            i32(10);
            i32(50);
            i32(0xFF);
            b(1);
            b(0);
            str("");
            b(xbStandard);
            b(0);
            f64(0);
            b(rstRaster);
            if (at(3, 0)) {
                b(0);
                b(0);
                i32(10);
                i32(30);
            }
            return;
        }
        // Before 2.0 the length of the table hangs on the minor version alone: 300 rows in
        // versions with minor 1 or 5, else 100. Minor 5 also has the further fields at the end.
        const int rows = minor == 1 || minor == 5 ? 300 : 100;
        for (int i = 0; i < rows; ++i)
            i16(i == 3 ? 17 : 0);
        i16(10);
        i16(50);
        i32(0xFF);
        b(1);
        b(0);
        if (minor == 5) {
            shortStr("");
            b(xbStandard);
            b(0);
            f64(0);
            b(rstRaster);
        }
    }
    // True from version M.m on: 6.8 and 7.0 both pass at(6, 5), while 6.4 does not.
    bool at(uint16_t M, uint16_t m) const { return major > M || (major == M && minor >= m); }

    /// The whole record of a file of version 2.0 or later.
    void record(uint8_t IsDrilled, uint8_t Type) {
        // The order of these calls is the file's layout. Moving one shifts every later field, and
        // a field of a newer version must stay behind its at() test.
        i32(210);
        i32(60);
        i32(90);
        f64(1.5);
        f64(2.5);
        f64(3500000);
        f64(5800000);
        b(0);
        // IsDrilled reaches the file only before 3.0 and Type only from 3.0 on, so one of the two
        // arguments has no effect in any version.
        if (!at(3, 0)) b(IsDrilled);
        b(0); // ShowAltitude
        b(1); // ShowScale
        str("12.03.1999");
        str("Anl. <NR>");
        str("Meier");
        i32(42);
        column();
        emptyList(true);
        sketch();
        b(1);
        b(side);
        i32(120);
        diagram();
        b(1); // ShowPileOnly
        if (at(3, 0)) {
            b(Type);
            i32(80);
            i32(70);
            str("Bohrprofil <NAME>");
            b(1);
            b(0);
            b(1);
        }
        if (at(6, 0)) {
            b(1);
            i32(110);
            i32(400);
            b(0);
            b(1);
            b(0);
            // Neighbouring flags differ, so a read that is one byte off gives other values.
            for (int i = 0; i < 11; ++i)
                b(i % 2);
        }
        if (at(6, 4)) {
            str("90°");
            str("Rammkern");
            str("146 mm");
        }
        if (at(6, 5)) str("eigen.kvs");
        if (at(6, 8)) i32(130);
        if (at(7, 0)) i32(-60);
    }

    std::unique_ptr<TProfil> read() {
        TMemoryStream in(s.Data());
        // Load is handed the stream but no version, so the guard has to stand before the call and
        // last until it is over.
        TFileFormatGuard guard(major, minor);
        auto p = std::make_unique<TProfil>(TBlank{});
        p->Load(in);
        // A field too many or too few in the loader leaves the position short of the end or the
        // later fields shifted, even where the values happen to look right.
        EXPECT_EQ(in.Position(), in.Size()) << major << "." << minor;
        return p;
    }

    TMemoryStream s;
    uint16_t major, minor;
    // Written by record(), so a test that wants the other side sets it before that call.
    uint8_t side = spLeft;
};

} // namespace kv::test
