#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream(stderr) << QStringLiteral("Taviro %1: the program itself is not built yet; run ./dev.sh test.\n")
                               .arg(QStringLiteral(TAVIRO_VERSION));
    return 1;
}
