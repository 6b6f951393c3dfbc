/*
 * Runs the quilmar-tool command line. run sends the first argument to one method per command; each
 * parses its own arguments with parseArguments and checkArguments, reads tests through readMarkup,
 * where the extension picks the packed or text form, and writes files through WriteFileAtomically.
 * Messages go to err_ prefixed with "quilmar-tool: " through fail, warn and usageError, and
 * results go to out_. Each command returns kToolSuccess, kToolFailure or kToolUsageError, except
 * check, which returns the worst file's code. Import into a packed test uses PackTest, and export
 * from one uses UnpackTest, each working through a temporary folder that holds the attachments.
 */
#include "ToolCommands.h"

#include "TestPacking.h"

#include "analysis/AnalysisExport.h"
#include "authoring/EditorFiles.h"
#include "authoring/SlotWriter.h"
#include "authoring/TestTextCheck.h"
#include "base/Cp1251.h"
#include "base/FileIo.h"
#include "base/Lines.h"
#include "content/AttachmentFolder.h"
#include "content/Markup.h"
#include "content/PackedTest.h"
#include "content/RecordContainer.h"
#include "content/TestLoader.h"
#include "content/TextTestFile.h"
#include "exchange/ExchangeFormats.h"
#include "exchange/ExtractedFiles.h"
#include "settings/SettingsInstaller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <algorithm>
#include <array>

namespace quilmar {
namespace {

// Size cap for readInput, which reads encode's input: 64 MiB.
constexpr qint64 kMaxInputBytes = 64 * 1024 * 1024;
// The three-byte UTF-8 mark that markupFromUtf8 strips from the start of the content.
constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

// Exit codes of check, ordered so that the worst file's code is the largest.
constexpr int kCheckClean = kToolSuccess;
constexpr int kCheckFaulty = kToolFailure;
constexpr int kCheckUnreadable = 2;

// Printed to out_ for --help and to err_ when no command is given.
constexpr char kUsage[] =
    "Использование: quilmar-tool КОМАНДА [ПАРАМЕТРЫ]\n"
    "\n"
    "Команды:\n"
    "  decode [--raw] ФАЙЛ        вывести разметку теста (.qlm или .pqm) в UTF-8;\n"
    "                             с --raw - байтами Windows-1251, строки через CR LF\n"
    "  encode [--raw] ВХОД ВЫХОД  записать текстовый тест из разметки в UTF-8;\n"
    "                             с --raw разметка читается в Windows-1251\n"
    "  pack [--allow-missing] ВХОД.qlm ВЫХОД.pqm\n"
    "                             упаковать текстовый тест вместе с рисунками и\n"
    "                             прикреплёнными файлами; с --allow-missing\n"
    "                             недостающие вложения пропускаются\n"
    "  unpack ВХОД.pqm ПАПКА      извлечь из упакованного теста текстовый тест и\n"
    "                             все вложения\n"
    "  info ФАЙЛ                  название, группа и число вопросов теста по типам\n"
    "  check ФАЙЛ...              проверить разметку тестов, как её проверяет\n"
    "                             редактор; код 0 - ошибок нет, 1 - есть ошибки,\n"
    "                             2 - файл не прочитан или не тест\n"
    "  import [--strict] [--format gift|aiken|xml] ФАЙЛ [ВЫХОД.qlm|ВЫХОД.pqm]\n"
    "                             перенести вопросы из GIFT (.gift, .txt), Aiken\n"
    "                             (.aiken) или Moodle XML (.xml) в тест; рисунки\n"
    "                             из XML записываются рядом с тестом; всё, что не\n"
    "                             перенесено как есть, перечисляется; с --strict\n"
    "                             такой перечень - отказ, ничего не записывается\n"
    "  export [--strict] [--format gift|aiken|xml] ТЕСТ ВЫХОД\n"
    "                             записать вопросы теста в GIFT (.gift), Aiken\n"
    "                             (.aiken) или Moodle XML (.xml) в UTF-8\n"
    "  install-settings [--password-off] [--force]\n"
    "                             записать начальные настройки в registry.reg\n"
    "                             (или в файл из переменной QUILMAR_REGISTRY);\n"
    "                             --password-off - без пароля, --force - перезаписать\n"
    "                             существующие настройки\n"
    "  stats [--test НАЗВАНИЕ] [--csv ПРЕФИКС] [--html ФАЙЛ] [ПАПКА...]\n"
    "                             анализ результатов по журналам прохождений\n"
    "                             (.txt в папках и вложенных папках; без папок -\n"
    "                             папка Logs программы): сводка и таблица\n"
    "                             вопросов; --csv записывает ПРЕФИКС-questions.csv,\n"
    "                             -students.csv, -summary.csv и -matrix.csv одного\n"
    "                             теста, --html - отчёт для печати; код 2 - ни один\n"
    "                             журнал не прочитан\n"
    "  --help                     эта справка\n";

// Whether a test file is taken only when it holds a title line (in square brackets, for a
// text test), or whatever markup it holds is taken for the check to judge.
enum class TitleRule { Required, Checked };

// Splits a command's arguments into its flags (from `known`) and the rest.
struct ParsedArguments {
    // The known flags in the order given; a repeated flag appears twice.
    QStringList flags;
    QStringList operands;
    // Only the first unknown flag is kept; later ones are dropped.
    QString unknownFlag;
};

// Any argument not starting with "--" is an operand, so "-h" or "-x" counts as an operand here.
// Value options such as --format must be taken out beforehand, or their value would count as an
// operand.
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

    // With no arguments the usage goes to stderr along with the usage-error code. --help and -h
    // are recognised only as the first argument, and command names must match exactly, case
    // included.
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
        if (command == QLatin1String("pack")) {
            return pack(rest);
        }
        if (command == QLatin1String("unpack")) {
            return unpack(rest);
        }
        if (command == QLatin1String("info")) {
            return info(rest);
        }
        if (command == QLatin1String("check")) {
            return check(rest);
        }
        if (command == QLatin1String("import")) {
            return importBank(rest);
        }
        if (command == QLatin1String("export")) {
            return exportBank(rest);
        }
        if (command == QLatin1String("install-settings")) {
            return installSettings(rest);
        }
        if (command == QLatin1String("stats")) {
            return stats(rest);
        }
        return usageError(
            QStringLiteral("неизвестная команда «%1» (см. quilmar-tool --help)").arg(command));
    }

private:
    // Returns the given code so that callers can write "return fail(...)".
    int fail(const QString& message, int code = kToolFailure) {
        err_ << "quilmar-tool: " << message.toStdString() << '\n';
        return code;
    }

    int usageError(const QString& message) { return fail(message, kToolUsageError); }

    // Checks a command's arguments; an empty result means they are acceptable.
    std::optional<int> checkArguments(const ParsedArguments& parsed, qsizetype operandCount,
                                      const char* synopsis) {
        // An unknown flag is reported before the operand count is checked, and both name the
        // command's synopsis.
        if (!parsed.unknownFlag.isEmpty()) {
            return usageError(QStringLiteral("неизвестный параметр «%1»; ожидается: %2")
                                  .arg(parsed.unknownFlag, QString::fromUtf8(synopsis)));
        }
        // The operand count must match exactly; extra operands are refused just like missing ones.
        if (parsed.operands.size() != operandCount) {
            return usageError(QStringLiteral("ожидается: %1").arg(QString::fromUtf8(synopsis)));
        }
        return std::nullopt;
    }

    // A read failure is reported here, and the caller only has to return.
    std::optional<QByteArray> readInput(const QString& path) {
        FileReadResult file = ReadWholeFile(path, kMaxInputBytes);
        if (!file.bytes) {
            fail(QStringLiteral("не удаётся прочитать «%1»: %2").arg(path, file.error));
        }
        return std::move(file.bytes);
    }

    // A packed test is told by its signature; it must load and hold some markup.
    std::optional<QByteArrayList> readPackedTest(const QString& path, RecordContainer& container,
                                                 TitleRule title = TitleRule::Required) {
        // The container is opened first, so a missing or broken file is reported as unreadable
        // before the signature is read from the path.
        QString error;
        if (!container.open(path, &error)) {
            fail(QStringLiteral("не удаётся прочитать «%1»: %2").arg(path, error));
            return std::nullopt;
        }
        if (ReadSignatureHex(path) != kPackedSignatureHex) {
            fail(QStringLiteral("«%1» не упакованный тест: нет подписи %2")
                     .arg(path, QLatin1String(kPackedSignatureHex)));
            return std::nullopt;
        }
        std::optional<QByteArrayList> lines = ReadPackedMarkup(container, &error);
        // When the markup cannot be read, the failure is reported but the empty result still falls
        // through to the return below, so the caller sees nothing.
        if (!lines) {
            fail(QStringLiteral("не удаётся прочитать «%1»: %2").arg(path, error));
        } else if (title == TitleRule::Required && lines->isEmpty()) {
            fail(QStringLiteral("«%1» не содержит теста").arg(path));
            return std::nullopt;
        }
        return lines;
    }

    // A text test is read as the editor reads it, so the tool sees what the editor shows.
    // Taking it as a test demands the bracketed title the test library demands; the check
    // takes any text test, as the editor opens any, and reports a bad title itself.
    std::optional<QByteArrayList> readTextTest(const QString& path, TitleRule title) {
        // With Required the file must hold at least one line, and its first line must pass
        // IsTitleLine.
        TextTestLines read = ReadTextTestLines(path);
        if (!read.lines) {
            fail(QStringLiteral("не удаётся прочитать «%1»: %2").arg(path, read.error));
        } else if (title == TitleRule::Required &&
                   (read.lines->isEmpty() || !IsTitleLine(read.lines->first()))) {
            fail(QStringLiteral("«%1» не текстовый тест: первая строка не расшифровывается в "
                                "название в квадратных скобках")
                     .arg(path));
            return std::nullopt;
        }
        return std::move(read.lines);
    }

    // The markup lines of a test, title line first. The form goes by the extension, compared
    // exactly as the program compares it.
    std::optional<QByteArrayList> readMarkup(const QString& path,
                                             TitleRule title = TitleRule::Required) {
        // endsWith is case-sensitive, so "TEST.QLM" is refused. The container lives only for this
        // call; just its lines are returned.
        if (path.endsWith(QLatin1String(".pqm"))) {
            RecordContainer container;
            return readPackedTest(path, container, title);
        }
        if (path.endsWith(QLatin1String(".qlm"))) {
            return readTextTest(path, title);
        }
        fail(QStringLiteral("«%1» не тест: имя файла теста оканчивается на .qlm или .pqm")
                 .arg(path));
        return std::nullopt;
    }

    // Without --raw each line is decoded from Windows-1251 and ends with '\n'; with --raw the
    // bytes go out unchanged, ending with kLineEnd. The result depends on the stream state after
    // flushing.
    int decode(const QStringList& arguments) {
        const ParsedArguments parsed = parseArguments(arguments, {QStringLiteral("--raw")});
        if (const auto error = checkArguments(parsed, 1, "decode [--raw] ФАЙЛ")) {
            return *error;
        }
        const std::optional<QByteArrayList> lines = readMarkup(parsed.operands.first());
        if (!lines) {
            return kToolFailure;
        }
        const bool raw = parsed.flags.contains(QStringLiteral("--raw"));
        for (const QByteArray& line : *lines) {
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
        // The byte order mark is removed only at the very start of the content, never from later
        // lines.
        if (content.startsWith(kUtf8ByteOrderMark)) {
            content.remove(0, 3);
        }
        QByteArrayList lines = SplitLines(content);
        for (qsizetype index = 0; index < lines.size(); ++index) {
            // A fresh decoder for each line keeps an error in one line from carrying into the
            // next, so the reported line number is the line at fault.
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

    // With --raw the input is taken as Windows-1251 already and split into lines unchecked;
    // otherwise it is converted through markupFromUtf8.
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

    // A test in a slot, from either file form, with its question table built.
    std::optional<TestSlot> readTest(const QString& path) {
        // Uses the Required title rule, so a test without a title line never reaches
        // ParseTestLines.
        std::optional<QByteArrayList> lines = readMarkup(path);
        if (!lines) {
            return std::nullopt;
        }
        TestSlot slot;
        slot.SlotLines = std::move(*lines);
        ParseTestLines(slot);
        return slot;
    }

    // Same prefix as fail, but it returns no code and the command goes on.
    void warn(const QString& message) { err_ << "quilmar-tool: " << message.toStdString() << '\n'; }

    // Attachments are looked for relative to the input test's absolute folder.
    int pack(const QStringList& arguments) {
        const ParsedArguments parsed =
            parseArguments(arguments, {QStringLiteral("--allow-missing")});
        if (const auto error =
                checkArguments(parsed, 2, "pack [--allow-missing] ВХОД.qlm ВЫХОД.pqm")) {
            return *error;
        }
        const QString inputPath = parsed.operands.at(0);
        const QString outputPath = parsed.operands.at(1);
        const std::optional<TestSlot> slot = readTest(inputPath);
        if (!slot) {
            return kToolFailure;
        }
        const PackOutcome packed =
            PackTest(*slot, QFileInfo(inputPath).absolutePath(),
                     parsed.flags.contains(QStringLiteral("--allow-missing")));
        if (!packed.packedBytes) {
            return fail(packed.error);
        }
        // Missing attachments can only reach this point with --allow-missing; without it PackTest
        // gives no bytes and the command has already failed.
        for (const QString& missing : packed.missingAttachments) {
            warn(QStringLiteral("вложение «%1» не найдено и пропущено").arg(missing));
        }
        QString error;
        if (!WriteFileAtomically(outputPath, *packed.packedBytes, &error)) {
            return fail(QStringLiteral("не удаётся записать «%1»: %2").arg(outputPath, error));
        }
        // The file is reread from disk after it is written, and removed if it reads back
        // differently.
        return checkWrittenPackedTest(*slot, outputPath);
    }

    // What landed on disk must read back as the source; a file that does not is removed.
    int checkWrittenPackedTest(const TestSlot& source, const QString& path) {
        // When the file cannot be opened, the open error stands as the difference, so an
        // unreadable file is removed as well.
        RecordContainer container;
        QString error;
        const std::optional<QString> difference = container.open(path, &error)
                                                      ? PackedReadingDifference(source, container)
                                                      : std::optional<QString>(error);
        if (!difference) {
            return kToolSuccess;
        }
        QFile::remove(path);
        return fail(QStringLiteral("«%1» удалён: %2").arg(path, *difference));
    }

    // The test is read with an outside container so that UnpackTest extracts from the same opened
    // container. The test file is named after the input's complete base name; for example,
    // "a.b.pqm" becomes "a.b.qlm".
    int unpack(const QStringList& arguments) {
        const ParsedArguments parsed = parseArguments(arguments, {});
        if (const auto error = checkArguments(parsed, 2, "unpack ВХОД.pqm ПАПКА")) {
            return *error;
        }
        const QString inputPath = parsed.operands.at(0);
        RecordContainer container;
        std::optional<QByteArrayList> lines = readPackedTest(inputPath, container);
        if (!lines) {
            return kToolFailure;
        }
        TestSlot slot;
        slot.SlotLines = std::move(*lines);
        ParseTestLines(slot);
        const UnpackOutcome outcome =
            UnpackTest(container, slot, parsed.operands.at(1),
                       QFileInfo(inputPath).completeBaseName() + QStringLiteral(".qlm"));
        if (!outcome.unpacked) {
            return fail(outcome.error);
        }
        for (const QString& skipped : outcome.skippedNames) {
            warn(QStringLiteral("вложение «%1» пропущено: в имени нет имени файла").arg(skipped));
        }
        // Each written path is printed on its own line, the test file first.
        for (const QString& written : outcome.writtenFiles) {
            out_ << written.toStdString() << '\n';
        }
        return kToolSuccess;
    }

    int info(const QStringList& arguments) {
        const ParsedArguments parsed = parseArguments(arguments, {});
        if (const auto error = checkArguments(parsed, 1, "info ФАЙЛ")) {
            return *error;
        }
        const std::optional<TestSlot> slot = readTest(parsed.operands.first());
        if (!slot) {
            return kToolFailure;
        }
        std::array<int, kQuestionKindCount> perKind{};
        for (const QuestionRow& row : slot->Questions) {
            // Counts the questions by kind, indexed by the kind's enum value.
            ++perKind[static_cast<std::size_t>(ParseQuestionTag(row.QuestionLine)->kind)];
        }
        const QByteArray& titleLine = slot->SlotLines.first();
        const QString group = slot->Header.Group.isEmpty() ? QStringLiteral("<нет группы>")
                                                           : FromCp1251(slot->Header.Group);
        // The title is shown without its first and last bytes, the brackets that readTest
        // required.
        out_ << "Название: " << FromCp1251(titleLine.mid(1, titleLine.size() - 2)).toStdString()
             << "\nГруппа: " << group.toStdString() << "\nВопросов: " << slot->Questions.size()
             << '\n';
        // Only kinds with at least one question are listed.
        for (int kind = 0; kind < kQuestionKindCount; ++kind) {
            if (perKind[kind] > 0) {
                const auto questionKind = static_cast<QuestionKind>(kind);
                out_ << "  " << QuestionKindTitle(questionKind).toStdString() << " ("
                     << QuestionKindName(questionKind).toStdString() << "): " << perKind[kind]
                     << '\n';
            }
        }
        return kToolSuccess;
    }

    // Each file gets one line on the output; the worst file decides the exit code.
    int check(const QStringList& arguments) {
        // check takes no flags and needs at least one file.
        const ParsedArguments parsed = parseArguments(arguments, {});
        if (!parsed.unknownFlag.isEmpty() || parsed.operands.isEmpty()) {
            return usageError(QStringLiteral("ожидается: check ФАЙЛ..."));
        }
        int exitCode = kCheckClean;
        for (const QString& path : parsed.operands) {
            // Every file is checked, even after a bad one; std::max keeps the highest code seen.
            exitCode = std::max(exitCode, checkFile(path));
        }
        out_.flush();
        return out_ ? exitCode : fail(QStringLiteral("не удаётся вывести результат проверки"));
    }

    int checkFile(const QString& path) {
        // The Checked rule lets a file with a bad or missing title reach CheckTestText, which
        // reports it.
        const std::optional<QByteArrayList> lines = readMarkup(path, TitleRule::Checked);
        if (!lines) {
            return kCheckUnreadable;
        }
        const TestTextCheck result = CheckTestText(*lines);
        const QString verdict =
            result.errorFound ? FromCp1251(result.message) : QStringLiteral("Ошибок нет");
        out_ << path.toStdString() << ": " << verdict.toStdString() << '\n';
        return result.errorFound ? kCheckFaulty : kCheckClean;
    }

    // "--format NAME" taken out of the arguments; a missing or unknown name is reported.
    struct FormatOption {
        // An empty format with valid true means --format was not given, so the extension decides.
        std::optional<ExchangeFormat> format;
        bool valid = true;
    };
    // Only the first --format is taken. It is removed together with the argument after it, so the
    // rest can go through parseArguments. When --format is the last argument, only it is removed
    // and an empty name goes to FormatNamed.
    FormatOption takeFormatOption(QStringList& arguments) {
        const qsizetype index = arguments.indexOf(QStringLiteral("--format"));
        if (index < 0) {
            return {};
        }
        const QString name = arguments.value(index + 1);
        arguments.remove(index, std::min<qsizetype>(2, arguments.size() - index));
        const std::optional<ExchangeFormat> format = FormatNamed(name);
        if (!format) {
            usageError(
                QStringLiteral("неизвестный формат «%1»: ожидается gift, aiken или xml").arg(name));
        }
        return {format, format.has_value()};
    }

    std::optional<ExchangeFormat> bankFormat(const FormatOption& option, const QString& path) {
        // A format named by --format takes precedence over the one found from the extension.
        std::optional<ExchangeFormat> format = option.format ? option.format : FormatOfPath(path);
        if (!format) {
            usageError(QStringLiteral("формат «%1» не определить по расширению: .gift, .txt, "
                                      ".aiken или .xml, либо --format")
                           .arg(path));
        }
        return format;
    }

    // Each item on its own line; with strict any item is a refusal.
    bool reportAccepted(const QString& path, const ExchangeReport& report, bool strict) {
        // Every note is printed, with or without --strict.
        for (const ExchangeNote& item : report) {
            warn(QStringLiteral("«%1», %2: %3").arg(path, item.position, item.reason));
        }
        if (strict && !report.isEmpty()) {
            fail(QStringLiteral("перенесено не всё (%1), с --strict ничего не записано")
                     .arg(report.size()));
            return false;
        }
        return true;
    }

    int importBank(QStringList arguments) {
        constexpr char kSynopsis[] =
            "import [--strict] [--format gift|aiken|xml] ФАЙЛ [ВЫХОД.qlm|ВЫХОД.pqm]";
        const FormatOption option = takeFormatOption(arguments);
        if (!option.valid) {
            return kToolUsageError;
        }
        const ParsedArguments parsed = parseArguments(arguments, {QStringLiteral("--strict")});
        // Exactly two operands means an output was given; any other count is checked against 1, so
        // three operands fail with the synopsis.
        const qsizetype operandCount = parsed.operands.size() == 2 ? 2 : 1;
        if (const auto error = checkArguments(parsed, operandCount, kSynopsis)) {
            return *error;
        }
        const QString inputPath = parsed.operands.at(0);
        const QFileInfo input(inputPath);
        // The default output is the input's folder and complete base name with .qlm.
        const QString outputPath = parsed.operands.value(
            1, input.dir().filePath(input.completeBaseName() + QStringLiteral(".qlm")));
        const std::optional<ExchangeFormat> format = bankFormat(option, inputPath);
        if (!format) {
            return kToolUsageError;
        }
        if (!outputPath.endsWith(QLatin1String(".qlm")) &&
            !outputPath.endsWith(QLatin1String(".pqm"))) {
            return usageError(
                QStringLiteral("имя теста оканчивается на .qlm или .pqm: %1").arg(outputPath));
        }
        // Refused before anything is read, so the bank is never overwritten by its own test.
        if (IsSameFile(inputPath, outputPath)) {
            return usageError(
                QStringLiteral("«%1»: тест нельзя записать поверх самого банка").arg(outputPath));
        }
        return importFile(inputPath, outputPath, *format,
                          parsed.flags.contains(QStringLiteral("--strict")));
    }

    // The whole bank is read before anything is written.
    int importFile(const QString& inputPath, const QString& outputPath, ExchangeFormat format,
                   bool strict) {
        // The size limit depends on the format. An unreadable or unparsable bank returns the
        // usage-error code rather than a plain failure.
        const FileReadResult file = ReadWholeFile(inputPath, MaxBankFileBytes(format));
        if (!file.bytes) {
            return fail(QStringLiteral("не удаётся прочитать «%1»: %2").arg(inputPath, file.error),
                        kToolUsageError);
        }
        BankRead read = ReadBank(format, *file.bytes);
        if (!read.bank) {
            return fail(QStringLiteral("«%1», %2").arg(inputPath, read.error), kToolUsageError);
        }
        // A packed test takes its pictures from a folder of its own.
        const bool packed = outputPath.endsWith(QLatin1String(".pqm"));
        // The temporary folder is created even for a text test, and removed when importFile
        // returns, which is after the packed write has taken the pictures from it.
        const QTemporaryDir scratch;
        if (packed && !scratch.isValid()) {
            return fail(
                QStringLiteral("не удаётся подготовить рисунки: %1").arg(scratch.errorString()));
        }
        // For a text test the pictures go beside the output file; for a packed test they go into
        // scratch, where PackTest later gathers them.
        ExtractedFiles files(packed ? scratch.path() : QFileInfo(outputPath).absolutePath(),
                             inputPath, outputPath);
        ExchangeReport& report = read.report;
        PlaceBankFiles(*read.bank, files, report);
        TestSlot slot = BankToSlot(*read.bank, report);
        // The title is worked out before reportAccepted, so its note counts under --strict as
        // well.
        const QByteArray title = titleOf(QFileInfo(inputPath).completeBaseName(), report);
        if (!reportAccepted(inputPath, report, strict)) {
            return kToolFailure;
        }
        // A bank with no question carried over is refused even without --strict.
        if (slot.Questions.isEmpty()) {
            return fail(QStringLiteral("«%1»: ни один вопрос не перенесён, тест не записан")
                            .arg(inputPath));
        }
        QString error;
        // Picture files are written only after every check has passed.
        if (!files.write(error)) {
            return fail(error);
        }
        return packed ? writeImportedPackedTest(slot, title, scratch.path(), outputPath)
                      : writeImportedTextTest(slot, title, outputPath);
    }

    // A name that cannot be written exactly in Windows-1251 adds a note to the report and is
    // converted with "?" in place of the missing characters.
    QByteArray titleOf(const QString& name, ExchangeReport& report) {
        if (std::optional<QByteArray> exact = ToCp1251Exact(name)) {
            return *exact;
        }
        report.append(
            {QStringLiteral("название теста"),
             QStringLiteral("знаки, которых нет в Windows-1251, заменены на «?»: ") + name});
        return ToCp1251(name);
    }

    int writeImportedTextTest(const TestSlot& slot, const QByteArray& title,
                              const QString& outputPath) {
        QString error;
        if (!WriteSlotAsTest(slot, title, outputPath, {}, &error)) {
            return fail(QStringLiteral("не удаётся записать «%1»: %2").arg(outputPath, error));
        }
        return kToolSuccess;
    }

    // The slot is taken by value: its lines are replaced by the canonical lines with the title and
    // parsed again, so PackTest sees markup that matches its questions. allowMissing is false, so
    // every placed picture must be found in the folder.
    int writeImportedPackedTest(TestSlot slot, const QByteArray& title,
                                const QString& pictureFolder, const QString& outputPath) {
        slot.SlotLines = CanonicalTestLines(slot, title);
        ParseTestLines(slot);
        const PackOutcome packed = PackTest(slot, pictureFolder, false);
        if (!packed.packedBytes) {
            return fail(packed.error);
        }
        QString error;
        if (!WriteFileAtomically(outputPath, *packed.packedBytes, &error)) {
            return fail(QStringLiteral("не удаётся записать «%1»: %2").arg(outputPath, error));
        }
        return checkWrittenPackedTest(slot, outputPath);
    }

    // The test and the folder its pictures are found in: a packed test's attachments are
    // unpacked into `scratch` first.
    std::optional<TestSlot> readExportedTest(const QString& path, const QTemporaryDir& scratch,
                                             QString& pictureFolder) {
        // The picture folder is set to the test's folder first. Any path that does not end in .pqm
        // goes through readTest, which still refuses anything but .qlm.
        pictureFolder = QFileInfo(path).absolutePath();
        if (!path.endsWith(QLatin1String(".pqm"))) {
            return readTest(path);
        }
        RecordContainer container;
        std::optional<QByteArrayList> lines = readPackedTest(path, container);
        if (!lines) {
            return std::nullopt;
        }
        TestSlot slot;
        slot.SlotLines = std::move(*lines);
        ParseTestLines(slot);
        // Attachments are extracted into scratch beside a test file with the fixed name test.qlm;
        // scratch belongs to exportBank and lasts until it returns.
        const UnpackOutcome unpacked =
            UnpackTest(container, slot, scratch.path(), QStringLiteral("test.qlm"));
        if (!unpacked.unpacked) {
            fail(unpacked.error);
            return std::nullopt;
        }
        pictureFolder = scratch.path();
        return slot;
    }

    // The format is taken from the output path, not from the test's.
    int exportBank(QStringList arguments) {
        constexpr char kSynopsis[] = "export [--strict] [--format gift|aiken|xml] ТЕСТ ВЫХОД";
        const FormatOption option = takeFormatOption(arguments);
        if (!option.valid) {
            return kToolUsageError;
        }
        const ParsedArguments parsed = parseArguments(arguments, {QStringLiteral("--strict")});
        if (const auto error = checkArguments(parsed, 2, kSynopsis)) {
            return *error;
        }
        const QString testPath = parsed.operands.at(0);
        const QString outputPath = parsed.operands.at(1);
        const std::optional<ExchangeFormat> format = bankFormat(option, outputPath);
        if (!format) {
            return kToolUsageError;
        }
        const QTemporaryDir scratch;
        QString pictureFolder;
        const std::optional<TestSlot> slot = readExportedTest(testPath, scratch, pictureFolder);
        if (!slot) {
            return kToolFailure;
        }
        ExchangeReport report;
        const QuestionBank bank = SlotToBank(*slot, ReachOf(*format), pictureFolder, report);
        // The bank is written into memory before the strict check, so --strict refuses before
        // anything reaches the disk.
        const QByteArray content = WriteBank(*format, bank, report);
        if (!reportAccepted(testPath, report, parsed.flags.contains(QStringLiteral("--strict")))) {
            return kToolFailure;
        }
        QString error;
        if (!WriteFileAtomically(outputPath, content, &error)) {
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
        // The settings file path is derived from the program directory.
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

    // The value options of stats and the folders.
    struct StatsArguments {
        QString test;
        QString csvPrefix;
        QString htmlFile;
        QStringList folders;
    };

    // Each value option takes the argument after it, and a repeat overwrites the earlier value. A
    // value option given last, or any other argument starting with "--", is a usage error. With no
    // folders given, the program's Logs folder is used.
    std::optional<StatsArguments> statsArguments(const QStringList& arguments) {
        StatsArguments parsed;
        const QList<QPair<QString, QString*>> options = {
            {QStringLiteral("--test"), &parsed.test},
            {QStringLiteral("--csv"), &parsed.csvPrefix},
            {QStringLiteral("--html"), &parsed.htmlFile}};
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            const auto option =
                std::ranges::find(options, arguments[i], &QPair<QString, QString*>::first);
            if (option != options.end() && i + 1 < arguments.size()) {
                *option->second = arguments[++i];
            } else if (option != options.end() || arguments[i].startsWith(QLatin1String("--"))) {
                usageError(
                    QStringLiteral("ожидается: stats [--test НАЗВАНИЕ] [--csv ПРЕФИКС] "
                                   "[--html ФАЙЛ] [ПАПКА...]"));
                return std::nullopt;
            } else {
                parsed.folders.append(arguments[i]);
            }
        }
        if (parsed.folders.isEmpty()) {
            parsed.folders.append(QDir(programDir_).filePath(QStringLiteral("Logs")));
        }
        return parsed;
    }

    // Prints nothing when no file was skipped; otherwise prints the count and then one line per
    // file with its reason.
    void printSkipped(const QList<SkippedFile>& skipped) {
        if (skipped.isEmpty()) {
            return;
        }
        out_ << "Пропущено: " << skipped.size() << '\n';
        for (const SkippedFile& file : skipped) {
            out_ << "  " << file.path.toStdString() << ": " << file.reason.toStdString() << '\n';
        }
    }

    int stats(const QStringList& arguments) {
        const std::optional<StatsArguments> parsed = statsArguments(arguments);
        if (!parsed) {
            return kToolUsageError;
        }
        const LogCollection collection = CollectLogs(parsed->folders);
        printSkipped(collection.skipped);
        QList<TestAnalysis> tests = AnalyseLogs(collection.logs);
        if (!parsed->test.isEmpty()) {
            // A test is kept when --test equals either its decoded name or its title.
            tests.removeIf([&](const TestAnalysis& test) {
                return FromCp1251(test.testName) != parsed->test && TestTitle(test) != parsed->test;
            });
        }
        // The usage-error code is also returned when --test matched no test.
        if (tests.isEmpty()) {
            return fail(QStringLiteral("ни один журнал прохождения не прочитан"), kToolUsageError);
        }
        for (const TestAnalysis& test : tests) {
            out_ << SummaryText(test).toStdString() << QuestionTableText(test).toStdString()
                 << '\n';
        }
        if (!parsed->csvPrefix.isEmpty()) {
            // CSV needs exactly one test and otherwise lists the titles to choose from; the text
            // summaries have already been printed by this point.
            if (tests.size() > 1) {
                QStringList titles;
                for (const TestAnalysis& test : tests) {
                    titles.append(TestTitle(test));
                }
                return usageError(QStringLiteral("для --csv выберите один тест через --test: %1")
                                      .arg(titles.join(QStringLiteral(", "))));
            }
            // WriteCsvFiles gives back a description of what could not be written, or nothing when
            // every file was written.
            if (const auto error = WriteCsvFiles(parsed->csvPrefix, tests.first(), tests)) {
                return fail(QStringLiteral("не удаётся записать %1").arg(*error));
            }
        }
        QString error;
        // The HTML report is written after the CSV files and covers every test left after
        // filtering, along with the skipped files.
        if (!parsed->htmlFile.isEmpty() &&
            !WriteFileAtomically(parsed->htmlFile, HtmlReport(tests, collection.skipped), &error)) {
            return fail(
                QStringLiteral("не удаётся записать «%1»: %2").arg(parsed->htmlFile, error));
        }
        out_.flush();
        return out_ ? kToolSuccess : fail(QStringLiteral("не удаётся вывести результат"));
    }

    QString programDir_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace

// A fresh Tool for each call; out and err are held by reference and only need to last for the
// call.
int RunTool(const QStringList& arguments, const QString& programDir, std::ostream& out,
            std::ostream& err) {
    return Tool(programDir, out, err).run(arguments);
}

}  // namespace quilmar
