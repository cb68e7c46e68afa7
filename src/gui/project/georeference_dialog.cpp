/*
 * Lets the user place a map picture by typing the world coordinates of two opposite corners.
 * Execute fills the dialog from the picture with SetPicture, runs it modally and hands the corners
 * to SetCorners after OK. ReadCorners is the one place where the four edits are parsed and
 * checked: accept calls it to decide whether the dialog may close, and Execute calls it again to
 * fetch the numbers. The picture therefore stays as it was on Cancel and while the input is
 * refused.
 */
#include "gui/project/georeference_dialog.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/ui/editor_registry.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace kv::gui {

// The extern declaration in the header gives this constant external linkage; without it a const at
// namespace scope would be visible in this source file only.
const QString EqualCornersMessage =
    QStringLiteral("Die Ecken links unten und rechts oben müssen verschiedene X- und Y-Werte haben.");

namespace {

// Twelve significant digits: 1234567.123456 appears as 1234567.12346. OK reads the edits back, so
// the picture then receives the rounded value.
QString generalText(double V) {
    return FloatToStrGeneral(V, 12, TFormatSettings::User());
}

} // namespace

TGeoRefDlg::TGeoRefDlg(QWidget* Parent) : QDialog(Parent) {
    setWindowTitle(QStringLiteral("Kartenbild georeferenzieren"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(240, 180);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::StyledPanel);
    top->addWidget(Image1);

    auto* right = new QVBoxLayout;
    LblImageSize = new QLabel(this);
    LblImageSize->setObjectName(QStringLiteral("LblImageSize"));
    right->addWidget(LblImageSize);
    right->addWidget(new QLabel(QStringLiteral("Geben Sie die Bildecken in realen Koordinaten an."), this));
    // Stores the new edits in the members passed by reference, so it has to run for both corners
    // before SetPicture or ReadCorners uses them.
    auto group = [&](const QString& Caption, QLineEdit*& X, QLineEdit*& Y, const char* XName,
                     const char* YName) {
        auto* box = new QGroupBox(Caption, this);
        auto* grid = new QGridLayout(box);
        X = new QLineEdit(box);
        Y = new QLineEdit(box);
        X->setObjectName(QLatin1String(XName));
        Y->setObjectName(QLatin1String(YName));
        grid->addWidget(new QLabel(QStringLiteral("X [m]"), box), 0, 0);
        grid->addWidget(X, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Y [m]"), box), 1, 0);
        grid->addWidget(Y, 1, 1);
        right->addWidget(box);
    };
    group(QStringLiteral("Links unten"), edtllx, edtlly, "edtllx", "edtlly");
    group(QStringLiteral("Rechts oben"), edturx, edtury, "edturx", "edtury");
    right->addStretch(1);
    top->addLayout(right);
    layout->addLayout(top);

    ErrorLabel = new QLabel(this);
    ErrorLabel->setObjectName(QStringLiteral("ErrorLabel"));
    ErrorLabel->setStyleSheet(QStringLiteral("color: #b00000"));
    ErrorLabel->setWordWrap(true);
    ErrorLabel->hide();
    layout->addWidget(ErrorLabel);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    // OK goes through the override below, which can refuse to close; Cancel goes straight to the
    // base class and reads no edit.
    connect(Buttons, &QDialogButtonBox::accepted, this, &TGeoRefDlg::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(Buttons);
}

void TGeoRefDlg::SetPicture(const TBackgroundPict& Pict) {
    const QImage* img = Pict.Bitmap();
    // Without a bitmap the size reads 0 x 0, and the corners can still be edited.
    const QSize size = img ? img->size() : QSize(0, 0);
    LblImageSize->setText(
        QStringLiteral("Die Bildgröße beträgt %1 x %2 Pixel").arg(size.width()).arg(size.height()));
    // The label is 240 x 180, so the preview is fitted into 236 x 176 to stay clear of the frame:
    // an image of 1000 x 500 becomes 236 x 118.
    if (img && !img->isNull())
        Image1->setPixmap(QPixmap::fromImage(
            img->scaled(Image1->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    else
        Image1->clear();
    edtllx->setText(generalText(Pict.X1()));
    edtlly->setText(generalText(Pict.Y1()));
    edturx->setText(generalText(Pict.X2()));
    edtury->setText(generalText(Pict.Y2()));
}

bool TGeoRefDlg::ReadCorners(double& X1, double& Y1, double& X2, double& Y2, QString& ErrorText,
                             QLineEdit*& Field) const {
    const TFormatSettings fs = TFormatSettings::User();
    QLineEdit* const edits[4] = {edtllx, edtlly, edturx, edtury};
    double v[4];
    // The edits are read in the order x, y lower left, then x, y upper right, and the first bad
    // one ends the loop. The finite test also refuses text that parses to infinity or NaN.
    for (int i = 0; i < 4; ++i) {
        if (!TryStrToFloat(edits[i]->text(), v[i], fs) || !std::isfinite(v[i])) {
            ErrorText = QString::fromUtf8(msg::InvalidFloat).arg(edits[i]->text());
            Field = edits[i];
            return false;
        }
    }
    // An exact comparison: 0/0 and 100/0 fail on y and send the user to edtury. If both axes
    // coincide, x is reported first.
    if (v[0] == v[2] || v[1] == v[3]) {
        ErrorText = EqualCornersMessage;
        Field = v[0] == v[2] ? edturx : edtury;
        return false;
    }
    // The results are written after all checks have passed, so on failure the caller's variables
    // keep what they had and must not be read.
    X1 = v[0];
    Y1 = v[1];
    X2 = v[2];
    Y2 = v[3];
    return true;
}

void TGeoRefDlg::accept() {
    double x1, y1, x2, y2;
    QString error;
    QLineEdit* field = nullptr;
    if (!ReadCorners(x1, y1, x2, y2, error, field)) {
        ErrorLabel->setText(error);
        ErrorLabel->show();
        // Focus plus selection lets the next keystroke replace the refused value.
        if (field) {
            field->setFocus();
            field->selectAll();
        }
        return;
    }
    QDialog::accept();
}

bool TGeoRefDlg::Execute(TBackgroundPict& Pict, QWidget* Parent) {
    TGeoRefDlg dlg(Parent);
    dlg.SetPicture(Pict);
    if (dlg.exec() != QDialog::Accepted) return false;
    double x1, y1, x2, y2;
    QString error;
    QLineEdit* field = nullptr;
    // The dialog object outlives exec, so its edits can still be read here; accept has already
    // passed the same texts.
    if (!dlg.ReadCorners(x1, y1, x2, y2, error, field)) return false;
    Pict.SetCorners(x1, y1, x2, y2);
    return true;
}

void RegisterGeoRefEditor() {
    // The registry hands over an untyped pointer, so a caller using this name must pass a
    // TBackgroundPict pointer; the cast cannot detect another type.
    RegisterEditor(QString::fromLatin1(TGeoRefDlg::EditorName), [](void* Item) {
        return TGeoRefDlg::Execute(*static_cast<TBackgroundPict*>(Item)) ? EditChanged : EditNothingDone;
    });
}

} // namespace kv::gui
