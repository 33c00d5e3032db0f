// Run when the program is built: writes the source file that holds the raw key of the session
// password, so that no run of the program pays for its derivation.
//
//   palvexa-session-key OUTPUT.cpp

#include "data/fields.h"
#include "store/table.h"

#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: palvexa-session-key OUTPUT.cpp\n");
        return 2;
    }
    const QString key = store::deriveRawKey(data::SessionPassword);
    const QByteArray text = "// Written when the program is built, from the session password.\n"
                            "#include \"data/fields.h\"\n\n"
                            "namespace data {\n"
                            "const QString SessionRawKey = QStringLiteral(\"" +
                            key.toLatin1() +
                            "\");\n"
                            "} // namespace data\n";
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size()) {
        std::fprintf(stderr, "palvexa-session-key: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
