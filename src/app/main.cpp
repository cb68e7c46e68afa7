// Koral Vist: boreholes, layers and their logs. Command line: see app/command_line.h.
#include "app/program_start.h"

int main(int argc, char** argv) {
    kv::app::TKoralVistApplication app(argc, argv);
    return kv::app::RunKoralVist(QApplication::arguments().mid(1));
}
