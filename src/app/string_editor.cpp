/*
 * Shows a text file in a modal form and writes it back when the user accepts. Execute decodes the
 * file into lines, fills the form, and on acceptance takes the text back, picks an encoding, saves
 * and then refreshes Items. The bytes read at the start are still needed at the end, since they
 * and the edited text together decide the encoding.
 */
#include "app/string_editor.h"

#include "core/settings/text_file_decoding.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::app {

TStringEditDlg::TStringEditDlg(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("StringEditDlg"));
    auto* layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(Memo1);
    auto* buttons = new QDialogButtonBox(this);
    BtnOK = buttons->addButton(QStringLiteral("Speichern"), QDialogButtonBox::AcceptRole);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    BtnCancel = buttons->addButton(QStringLiteral("Abbruch"), QDialogButtonBox::RejectRole);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(420, 480);
}

namespace {

// Pure ASCII gives false, as it says nothing about the encoding. Otherwise the decoded text must
// encode back to the same bytes: a lone E4 fails, because toUtf8 writes only well-formed
// sequences. A leading byte order mark is enough by itself.
bool isUtf8WithNonAscii(const QByteArray& Bytes) {
    bool nonAscii = false;
    for (char c : Bytes)
        if (static_cast<unsigned char>(c) >= 0x80) nonAscii = true;
    if (!nonAscii) return false;
    return DecodeTextFile(Bytes).toUtf8() == Bytes || Bytes.startsWith("\xEF\xBB\xBF");
}

// The bound is U+00FF, narrower than Windows-1252: a euro sign (U+20AC) already makes Execute save
// as UTF-8.
bool fitsLatin1(const QString& Text) {
    for (QChar c : Text)
        if (c.unicode() > 0xFF) return false;
    return true;
}

} // namespace

bool TStringEditorDlg::Execute(QWidget* Parent) {
    // a missing file is shown empty and created on saving; an existing one must be readable
    QByteArray bytes;
    if (QFileInfo::exists(Filename)) bytes = ReadWholeFile(Filename);
    TStringList lines;
    lines.SetText(DecodeTextFile(bytes));

    TStringEditDlg form(Parent);
    form.setWindowTitle(Filename);
    form.Memo1->setPlainText(lines.ToStringList().join(QLatin1Char('\n')));
    const int result = ExecModal ? ExecModal(form) : form.exec();
    if (result != QDialog::Accepted) return false;

    TStringList edited;
    edited.SetText(form.Memo1->toPlainText());
    const TTextEncoding encoding = isUtf8WithNonAscii(bytes) || !fitsLatin1(edited.Text())
                                       ? TTextEncoding::Utf8
                                       : TTextEncoding::Win1252;
    // Saving comes before Items is touched, so an exception here skips the clearing below.
    edited.SaveToFile(Filename, encoding);
    Items.Clear();
    for (const QString& s : edited.ToStringList())
        Items.Add(s);
    return true;
}

} // namespace kv::app
