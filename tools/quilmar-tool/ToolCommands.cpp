#include "ToolCommands.h"

#include "base/Cp1251.h"
#include "base/FileIo.h"
#include "base/Lines.h"
#include "content/TextTestFile.h"
#include "settings/SettingsInstaller.h"

#include <QStringDecoder>

namespace quilmar {
namespace {

constexpr qint64 kMaxInputBytes = 64 * 1024 * 1024;
constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

constexpr char kUsage[] =
    "Использование: quilmar-tool КОМАНДА [ПАРАМЕТРЫ]\n"
    "\n"
    "Команды:\n"
    "  decode [--raw] ФАЙЛ        вывести разметку текстового теста (.qlm) в UTF-8;\n"
    "                             с --raw - байтами Windows-1251, строки через CR LF\n"
    "  encode [--raw] ВХОД ВЫХОД  записать текстовый тест из разметки в UTF-8;\n"
    "                             с --raw разметка читается в Windows-1251\n"
    "  install-settings [--password-off] [--force]\n"
    "                             записать начальные настройки в registry.reg\n"
    "                             (или в файл из переменной QUILMAR_REGISTRY);\n"
    "                             --password-off - без пароля, --force - перезаписать\n"
    "                             существующие настройки\n"
    "  --help                     эта справка\n";

// Splits a command's arguments into its flags (from `known`) and the rest.
struct ParsedArguments {
    QStringList flags;
    QStringList operands;
    QString unknownFlag;
};

ParsedArguments parseArguments(const QStringList& arguments, const QStringList& known) {
    ParsedArguments parsed;
    for (const QString& argument : arguments) {
        if (!argument.startsWith(QLatin1String("--"))) {
            parsed.operands.append(argument);
        } else if (known.contains(argument)) {
            parsed.flags.append(argument);
        } else if (parsed.unknownFlag.isEmpty()) {
            parsed.unknownFlag = argument;
        }
    }
    return parsed;
}

class Tool {
public:
    Tool(QString programDir, std::ostream& out, std::ostream& err)
        : programDir_(std::move(programDir)), out_(out), err_(err) {}

    int run(const QStringList& arguments) {
        if (arguments.isEmpty()) {
            err_ << kUsage;
            return kToolUsageError;
        }
        const QString command = arguments.first();
        const QStringList rest = arguments.mid(1);
        if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
            out_ << kUsage;
            return kToolSuccess;
        }
        if (command == QLatin1String("decode")) {
            return decode(rest);
        }
        if (command == QLatin1String("encode")) {
            return encode(rest);
        }
        if (command == QLatin1String("install-settings")) {
            return installSettings(rest);
        }
        return usageError(
            QStringLiteral("неизвестная команда «%1» (см. quilmar-tool --help)").arg(command));
    }

private:
    int fail(const QString& message, int code = kToolFailure) {
        err_ << "quilmar-tool: " << message.toStdString() << '\n';
        return code;
    }

    int usageError(const QString& message) { return fail(message, kToolUsageError); }

    // Checks a command's arguments; an empty result means they are acceptable.
    std::optional<int> checkArguments(const ParsedArguments& parsed, qsizetype operandCount,
                                      const char* synopsis) {
        if (!parsed.unknownFlag.isEmpty()) {
            return usageError(QStringLiteral("неизвестный параметр «%1»; ожидается: %2")
                                  .arg(parsed.unknownFlag, QString::fromUtf8(synopsis)));
        }
        if (parsed.operands.size() != operandCount) {
            return usageError(QStringLiteral("ожидается: %1").arg(QString::fromUtf8(synopsis)));
        }
        return std::nullopt;
    }

    std::optional<QByteArray> readInput(const QString& path) {
        FileReadResult file = ReadWholeFile(path, kMaxInputBytes);
        if (!file.bytes) {
            fail(QStringLiteral("не удаётся прочитать «%1»: %2").arg(path, file.error));
        }
        return std::move(file.bytes);
    }

    int decode(const QStringList& arguments) {
        const ParsedArguments parsed = parseArguments(arguments, {QStringLiteral("--raw")});
        if (const auto error = checkArguments(parsed, 1, "decode [--raw] ФАЙЛ")) {
            return *error;
        }
        const std::optional<QByteArray> content = readInput(parsed.operands.first());
        if (!content) {
            return kToolFailure;
        }
        const bool raw = parsed.flags.contains(QStringLiteral("--raw"));
        for (const QByteArray& line : DecipherTextTest(*content)) {
            if (raw) {
                out_ << line.toStdString() << kLineEnd;
            } else {
                out_ << FromCp1251(line).toStdString() << '\n';
            }
        }
        out_.flush();
        return out_ ? kToolSuccess : fail(QStringLiteral("не удаётся вывести разметку"));
    }

    // Markup lines in Windows-1251 from UTF-8 text; reports the first line that cannot be
    // written in Windows-1251 instead of writing question marks into the test.
    std::optional<QByteArrayList> markupFromUtf8(QByteArray content, const QString& path) {
        if (content.startsWith(kUtf8ByteOrderMark)) {
            content.remove(0, 3);
        }
        QByteArrayList lines = SplitLines(content);
        for (qsizetype index = 0; index < lines.size(); ++index) {
            QStringDecoder decoder(QStringDecoder::Utf8);
            const QString text = decoder(lines[index]);
            std::optional<QByteArray> bytes =
                decoder.hasError() ? std::nullopt : ToCp1251Exact(text);
            if (!bytes) {
                fail(QStringLiteral("«%1», строка %2: текст не в UTF-8 или содержит знаки, "
                                    "которых нет в Windows-1251")
                         .arg(path)
                         .arg(index + 1));
                return std::nullopt;
            }
            lines[index] = std::move(*bytes);
        }
        return lines;
    }

    int encode(const QStringList& arguments) {
        const ParsedArguments parsed = parseArguments(arguments, {QStringLiteral("--raw")});
        if (const auto error = checkArguments(parsed, 2, "encode [--raw] ВХОД ВЫХОД")) {
            return *error;
        }
        const QString inputPath = parsed.operands.at(0);
        const QString outputPath = parsed.operands.at(1);
        const std::optional<QByteArray> content = readInput(inputPath);
        if (!content) {
            return kToolFailure;
        }
        const std::optional<QByteArrayList> markup =
            parsed.flags.contains(QStringLiteral("--raw"))
                ? std::optional<QByteArrayList>(SplitLines(*content))
                : markupFromUtf8(*content, inputPath);
        if (!markup) {
            return kToolFailure;
        }
        QString error;
        if (!WriteFileAtomically(outputPath, EncipherTextTest(*markup), &error)) {
            return fail(QStringLiteral("не удаётся записать «%1»: %2").arg(outputPath, error));
        }
        return kToolSuccess;
    }

    int installSettings(const QStringList& arguments) {
        const ParsedArguments parsed = parseArguments(
            arguments, {QStringLiteral("--password-off"), QStringLiteral("--force")});
        if (const auto error =
                checkArguments(parsed, 0, "install-settings [--password-off] [--force]")) {
            return *error;
        }
        const RegistryFile registry(RegistryFilePath(programDir_));
        const InstallOutcome outcome = InstallSettings(
            registry,
            parsed.flags.contains(QStringLiteral("--password-off"))
                ? InitialPassword::Off
                : InitialPassword::ChooseOnFirstUse,
            parsed.flags.contains(QStringLiteral("--force")) ? OverwritePolicy::Overwrite
                                                             : OverwritePolicy::KeepExisting);
        if (!outcome.installed) {
            return fail(outcome.error);
        }
        out_ << "Настройки записаны в " << registry.filePath().toStdString() << '\n';
        return kToolSuccess;
    }

    QString programDir_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace

int RunTool(const QStringList& arguments, const QString& programDir, std::ostream& out,
            std::ostream& err) {
    return Tool(programDir, out, err).run(arguments);
}

}  // namespace quilmar
