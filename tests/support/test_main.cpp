// Test entry: a Qt application (offscreen) around the GoogleTest run.
#include <QApplication>
#include <QDir>
#include <QFile>

#include <unistd.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Must be set before QApplication is built, which picks its platform then; a non-empty value
    // from the caller wins.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray runtime = QDir::tempPath().toUtf8() + "/runtime-" + QByteArray::number(getuid());
        QDir().mkpath(QString::fromUtf8(runtime));
        // Owner-only access, mode 0700, is what the XDG specification demands of a runtime
        // directory.
        QFile::setPermissions(QString::fromUtf8(runtime), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime);
    }
    // Built after InitGoogleTest has removed its own flags from argv.
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
