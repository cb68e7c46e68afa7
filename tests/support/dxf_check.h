#pragma once
// Reads a written DXF file back with an independent reader (ezdxf under Debian's /usr/bin/python3) and
// gives its findings as JSON (see tests/fixtures/cad/dxf_to_json.py). Every file read so is checked as a
// strict CAD program reads it: its recovery and its audit must find nothing to repair (owners of
// dictionaries and layouts, handles, table entries); anything they report fails the test.

#include "support/test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace kv::test {

inline QJsonObject ReadDxfWithEzdxf(const QString& FileName) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {Fixture(QStringLiteral("cad/dxf_to_json.py")), FileName});
    if (!p.waitForFinished(120000)) {
        ADD_FAILURE() << "the DXF reader did not finish";
        return {};
    }
    if (p.exitCode() != 0) {
        ADD_FAILURE() << "the DXF reader failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &error);
    if (error.error != QJsonParseError::NoError) ADD_FAILURE() << error.errorString().toStdString();
    const QJsonArray problems = doc.object()[QStringLiteral("audit_problems")].toArray();
    if (!doc.object().contains(QStringLiteral("audit_problems")))
        ADD_FAILURE() << "the DXF reader did not audit " << FileName.toStdString();
    for (const QJsonValue& v : problems)
        ADD_FAILURE() << FileName.toStdString() << ": " << v.toString().toStdString();
    return doc.object();
}

/// A written DXF file that a strict CAD program takes without repair (see ReadDxfWithEzdxf).
inline void ExpectValidDxf(const QString& FileName) {
    SCOPED_TRACE(FileName.toStdString());
    ReadDxfWithEzdxf(FileName);
}

/// The entities of a read-back drawing of one kind ("LINE", "HATCH", ...), in drawing order.
inline QList<QJsonObject> EntitiesOfType(const QJsonObject& Dxf, const QString& Type) {
    QList<QJsonObject> result;
    for (const QJsonValue& v : Dxf[QStringLiteral("entities")].toArray())
        if (v.toObject()[QStringLiteral("type")].toString() == Type) result << v.toObject();
    return result;
}

/// The first entity of that kind; an empty object (and a failure) when there is none.
inline QJsonObject FirstOfType(const QJsonObject& Dxf, const QString& Type) {
    const QList<QJsonObject> all = EntitiesOfType(Dxf, Type);
    if (all.isEmpty()) {
        ADD_FAILURE() << "no " << Type.toStdString() << " in the drawing";
        return {};
    }
    return all.first();
}

/// The entity kinds of a read-back drawing in drawing order, blank-separated.
inline std::string EntityKinds(const QJsonObject& Dxf) {
    QStringList kinds;
    for (const QJsonValue& v : Dxf[QStringLiteral("entities")].toArray())
        kinds << v.toObject()[QStringLiteral("type")].toString();
    return kinds.join(QLatin1Char(' ')).toStdString();
}

inline std::pair<double, double> XY(const QJsonValue& V) {
    const QJsonArray a = V.toArray();
    return {a.at(0).toDouble(), a.at(1).toDouble()};
}

} // namespace kv::test
