/*
 * Runs the subcommands that scan a folder and print its tree, move paths to the Trash, and empty
 * the Trash. Arguments are checked first and a wrong call returns kExitUsage; work that fails
 * returns 1. The scan runs under a local event loop until it reports its end, and only then is the
 * tree printed. Messages and progress go to stderr, which leaves stdout to the tree.
 */
#include "cli/Handlers.h"

#include "cleanup/Controller.h"
#include "cleanup/EumeRoot.h"
#include "cleanup/FullDiskAccessAuthorizer.h"
#include "cleanup/SystemFolder.h"
#include "cli/ArgumentBytes.h"
#include "cli/TreeOutput.h"
#include "base/format/Format.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace Cli {
namespace {

bool exists(const QByteArray& path)
{
    // lstat, so a link whose target is gone still counts as existing and can be put in the Trash.
    // An empty path, which pathArgument returns when it cannot build one, counts as missing.
    struct stat st {};
    return !path.isEmpty() && lstat(path.constData(), &st) == 0;
}

} // namespace

int scanCommand(const QStringList& arguments)
{
    QTextStream err(stderr);
    const char* usage = "usage: zelvorn scan [PATH] [--json] [--depth N]\n"
                        "  --depth N  show N levels below the top entries (0: the top entries alone; default: every level)\n";
    bool json = false;
    int depth = -1;
    QString path;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--json")) {
            json = true;
        } else if (argument == QLatin1String("--depth")) {
            bool ok = false;
            // Takes the next argument as the value. If there is none, ok stays false, so the test
            // below catches a missing value, a word and a negative number alike.
            depth = i + 1 < arguments.size() ? arguments.at(++i).toInt(&ok) : -1;
            if (!ok || depth < 0) {
                err << "zelvorn: --depth needs a number of levels (0 or more)\n" << usage;
                return kExitUsage;
            }
        } else if (path.isNull() && !argument.startsWith(QLatin1String("--"))) {
            // A second path falls through to the error below. A folder whose name begins with "--"
            // has to be written as ./--name.
            path = argument;
        } else {
            err << "zelvorn: unexpected argument \"" << argument << "\"\n" << usage;
            return kExitUsage;
        }
    }
    if (path.isNull()) {
        path = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        // Any folder named on the command line may be read; only the
        // default one is refused when it would be the whole home.
        const QString refusal = SystemFolder::whyNotToClean(path);
        if (!refusal.isEmpty()) {
            err << "zelvorn: " << refusal << '\n';
            return 1;
        }
    }
    const QByteArray native = pathArgument(path);
    if (!exists(native)) {
        err << "zelvorn: " << QFile::decodeName(native) << " does not exist\n";
        return 1;
    }

    // Declared before the scan that fills it, so it is destroyed after the scan.
    FileTree tree;
    EumeRoot scan;
    scan.setOrderedOnlyAtEnd(true);
    QEventLoop loop;
    // This quit is what ends loop.exec below, so it is connected before the scan starts.
    QObject::connect(&scan, &EumeRoot::finished, &loop, &QEventLoop::quit);
    QTimer progress;
    // The counter rewrites its own line with a carriage return, which makes sense only on a
    // terminal. Elsewhere the timer never starts, and the isActive test below then skips erasing
    // the line.
    if (isatty(STDERR_FILENO)) {
        QObject::connect(&progress, &QTimer::timeout, &scan, [&] {
            err << "\rscanning " << scan.eumeFileCount() << '/' << scan.allFileCount() << " entries" << Qt::flush;
        });
        progress.start(200);
    }
    scan.eumeAllRootFileNodeWithRootArr(&tree, native);
    loop.exec();
    if (progress.isActive())
        err << "\r\033[K" << Qt::flush;

    if (json)
        TreeOutput::writeJson(stdout, tree.roots(), depth);
    else
        TreeOutput::writeText(stdout, tree.roots(), depth);
    // Their bytes are missing from the sizes: never a silent 0.
    if (const qint64 unreadable = scan.unreadableFolderCount(); unreadable > 0)
        err << "zelvorn: " << unreadable << (unreadable == 1 ? " folder" : " folders") << " could not be read\n";
    // Unreadable folders are reported but do not change the exit status.
    return 0;
}

int trashCommand(const QStringList& arguments)
{
    QTextStream err(stderr);
    if (arguments.isEmpty()) {
        err << "usage: zelvorn trash PATH...\n";
        return kExitUsage;
    }
    int status = 0;
    // A failure does not end the loop: the remaining paths are still tried, and status keeps the
    // 1.
    for (const QString& argument : arguments) {
        const QByteArray path = pathArgument(argument);
        Result result;
        if (!exists(path))
            result = Result::failure(QStringLiteral("%1 does not exist").arg(QFile::decodeName(path)));
        else
            result = Controller::trashPath(path);
        if (!result) {
            err << "zelvorn: " << result.describe() << '\n';
            status = 1;
        }
    }
    return status;
}

int emptyTrashCommand(const QStringList& arguments)
{
    QTextStream err(stderr);
    // The list must be exactly --yes; any further argument is refused as well.
    if (arguments != QStringList{QStringLiteral("--yes")}) {
        err << "zelvorn: emptying the Trash cannot be undone; confirm with --yes\nusage: zelvorn empty-trash --yes\n";
        return kExitUsage;
    }
    const FullDiskAccessAuthorizer::EmptyTrashOutcome outcome = FullDiskAccessAuthorizer::emptyTrash(PublicUtilities::getSystemVersion());
    if (!outcome.result) {
        err << "zelvorn: " << outcome.result.describe() << '\n';
        return 1;
    }
    return 0;
}

} // namespace Cli
