#pragma once
// "Programminfo": the program's name, version and maker.

#include <QDialog>

namespace kv::symed {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* Parent = nullptr);
};

} // namespace kv::symed
