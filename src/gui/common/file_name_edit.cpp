/*
 * Pairs a line edit with a browse button and translates the program's filter strings for Qt's file
 * dialog. The line edit's text is the only store of the name: typing, SetFileName and Browse all
 * change it, and FileName reads it back.
 */
#include "gui/common/file_name_edit.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace kv::gui {

QString DialogFilter(const QString& ProgramFilter) {
    const QStringList parts = ProgramFilter.split(u'|');
    QStringList out;
    // Takes description and pattern in pairs; a last part without a partner is dropped, so
    // "A|*.A|B" yields only "A (*.A)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        QString name = parts[i];
        // a description that already names its patterns keeps them once
        const qsizetype open = name.indexOf(u'(');
        // "Text (*.TXT)|*.TXT;*.CSV" becomes "Text (*.TXT *.CSV)"; a description that begins with
        // "(" stays whole, as cutting it would leave no name.
        if (open > 0) name = name.left(open).trimmed();
        out << QStringLiteral("%1 (%2)").arg(name, patterns);
    }
    return out.join(QStringLiteral(";;"));
}

TFileNameEdit::TFileNameEdit(TKind Kind, QWidget* Parent) : QWidget(Parent), FKind(Kind) {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    Edit = new QLineEdit(this);
    Button = new QToolButton(this);
    Button->setText(QStringLiteral("..."));
    l->addWidget(Edit, 1);
    l->addWidget(Button);
    setFocusProxy(Edit);
    connect(Button, &QToolButton::clicked, this, [this] { Browse(); });
}

QString TFileNameEdit::FileName() const {
    return Edit->text();
}

void TFileNameEdit::SetFileName(const QString& Value) {
    Edit->setText(Value);
}

void TFileNameEdit::Browse() {
    const QString start = Edit->text();
    QString chosen;
    if (ChooseFile)
        chosen = ChooseFile(start);
    else if (FKind == fkFolder)
        chosen = QFileDialog::getExistingDirectory(this, FTitle, start);
    else
        chosen = QFileDialog::getOpenFileName(this, FTitle, start, DialogFilter(FFilter));
    // An empty result means cancelled: the old name stays and no signal goes out.
    if (chosen.isEmpty()) return;
    Edit->setText(chosen);
    emit FileChosen(chosen);
}

} // namespace kv::gui
