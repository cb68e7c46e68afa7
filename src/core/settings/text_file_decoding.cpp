#include "core/settings/text_file_decoding.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"

#include <QFile>
#include <QStringDecoder>

namespace kv {

QString DecodeTextFile(const QByteArray& Bytes) {
    if (std::optional<QStringConverter::Encoding> e = QStringConverter::encodingForData(Bytes)) {
        QStringDecoder bom(*e); // the decoder skips the mark
        QString text = bom.decode(Bytes);
        if (!bom.hasError()) return text;
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(Bytes);
    if (!utf8.hasError()) return text;
    return FromWin1252(Bytes);
}

QByteArray ReadWholeFile(const QString& FileName) {
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EFOpenError(QString(msg::FOpenError).arg(FileName, f.errorString()));
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw EReadError(
            QString("Die Datei \"%1\" kann nicht gelesen werden: %2").arg(FileName, f.errorString()));
    return bytes;
}

QString ChangeFileExt(const QString& FileName, const QString& Ext) {
    qsizetype slash = FileName.lastIndexOf('/');
    qsizetype dot = FileName.lastIndexOf('.');
    if (dot > slash) return FileName.left(dot) + Ext;
    return FileName + Ext;
}

} // namespace kv
