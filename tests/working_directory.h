#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A working directory of its own for one test, with a copy of the built pictures in bilder/
// unless told otherwise; the old working directory comes back at the end.
class WorkingDirectory {
public:
    explicit WorkingDirectory(bool with_pictures = true)
        : previous(QDir::currentPath())
    {
        if (with_pictures) {
            QDir().mkpath(dir.filePath("bilder"));
            const QDir built(QStringLiteral(MIRABUND_BILDER_DIR));
            for (const QString& name : built.entryList({"*.bmp"}, QDir::Files))
                QFile::copy(built.filePath(name), dir.filePath("bilder/" + name));
        }
        QDir::setCurrent(dir.path());
    }
    ~WorkingDirectory() { QDir::setCurrent(previous); }

    QString picture(const QString& name) const { return dir.filePath("bilder/" + name); }

private:
    QTemporaryDir dir;
    QString previous;
};
