/*
 * Collects spreadsheet operations as small JSON objects and has a Python script carry them out in
 * LibreOffice, with one child process per batch. Each adding function appends one step and returns
 * its index; run() writes the batch to a temporary folder, starts the script and reads back an
 * answer file with its steps in the same order. That index is the only link between a step and its
 * answer, so an answer with another number of steps is refused. The address and formula helpers
 * work while a batch is being built: an R1C1 formula is rewritten first and stored as an ordinary
 * A1 step.
 */
#include "platform/office/spreadsheet_app.h"

#include "platform/office/document_converter.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <system_error>

namespace office {

namespace fs = std::filesystem;

namespace {

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

std::string compact(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

// The kind of step stands under "op" beside its arguments, so no argument may be called "op"
// itself: insert would replace the kind. With a row of 4, copy_row becomes
// {"op":"copy_row","row":4}.
QJsonObject op(const char* name, std::initializer_list<std::pair<const char*, QJsonValue>> args)
{
    QJsonObject o{{"op", name}};
    for (const auto& [key, value] : args)
        o.insert(key, value);
    return o;
}

// A missing key, a JSON null and a boolean all end as the empty value; only numbers and strings
// carry over.
cell_value value_of(const QJsonValue& v)
{
    if (v.isDouble()) return v.toDouble();
    if (v.isString()) return v.toString().toStdString();
    return std::monostate{};
}

} // namespace

spreadsheet_batch::spreadsheet_batch(fs::path workbook, bool read_only)
    : workbook_(std::move(workbook)), read_only_(read_only)
{
}

std::size_t spreadsheet_batch::add(std::string object)
{
    // Steps are only ever appended, never removed or reordered, so an index handed out stays valid
    // for the life of the batch.
    steps_.push_back(std::move(object));
    return steps_.size() - 1;
}

std::size_t spreadsheet_batch::sheets() { return add(compact(op("sheets", {}))); }
std::size_t spreadsheet_batch::select_sheet(const std::string& name)
{
    return add(compact(op("select_sheet", {{"sheet", q(name)}})));
}
std::size_t spreadsheet_batch::names() { return add(compact(op("names", {}))); }
std::size_t spreadsheet_batch::name_value(const std::string& name)
{
    return add(compact(op("name_value", {{"name", q(name)}})));
}
std::size_t spreadsheet_batch::find(const std::string& text)
{
    return add(compact(op("find", {{"text", q(text)}})));
}
std::size_t spreadsheet_batch::value(const std::string& address)
{
    return add(compact(op("value", {{"address", q(address)}})));
}
std::size_t spreadsheet_batch::used_texts() { return add(compact(op("used_texts", {}))); }
std::size_t spreadsheet_batch::set_value(const std::string& address, const cell_value& v)
{
    // An empty cell_value matches neither test below and goes out as JSON null, which keeps it
    // distinct from the empty text "".
    QJsonValue value = QJsonValue::Null;
    if (const double* d = std::get_if<double>(&v)) value = *d;
    if (const std::string* s = std::get_if<std::string>(&v)) value = q(*s);
    return add(compact(op("set_value", {{"address", q(address)}, {"value", value}})));
}
std::size_t spreadsheet_batch::formula(const std::string& address)
{
    return add(compact(op("formula", {{"address", q(address)}})));
}
std::size_t spreadsheet_batch::set_formula(const std::string& address, const std::string& a1)
{
    return add(compact(op("set_formula", {{"address", q(address)}, {"formula", q(a1)}})));
}
std::size_t spreadsheet_batch::set_formula_r1c1(const std::string& address, const std::string& r1c1)
{
    int row = 0, column = 0;
    // An address that cannot be parsed still takes up a step, so the caller gets an index as usual
    // and the indexes of later steps do not shift.
    if (!parse_address(address, row, column))
        return add(compact(op("bad_address", {{"address", q(address)}})));
    // Relative parts are resolved here against the target cell, so the same R1C1 text gives a
    // different stored formula for each address.
    return set_formula(address, r1c1_to_a1(r1c1, row, column));
}
std::size_t spreadsheet_batch::number_format(const std::string& address)
{
    return add(compact(op("number_format", {{"address", q(address)}})));
}
std::size_t spreadsheet_batch::set_number_format(const std::string& address,
                                                 const std::string& format)
{
    return add(
        compact(op("set_number_format", {{"address", q(address)}, {"format", q(format)}})));
}
std::size_t spreadsheet_batch::copy_row(int row) { return add(compact(op("copy_row", {{"row", row}}))); }
std::size_t spreadsheet_batch::insert_copied_row(int row)
{
    // Relies on a copy_row step earlier in the same batch; the row number here is the destination,
    // not the row copied.
    return add(compact(op("insert_copied_row", {{"row", row}})));
}
std::size_t spreadsheet_batch::delete_row(int row)
{
    return add(compact(op("delete_row", {{"row", row}})));
}
std::size_t spreadsheet_batch::column_width(const std::string& columns, double characters)
{
    return add(compact(op("column_width", {{"columns", q(columns)}, {"width", characters}})));
}
std::size_t spreadsheet_batch::protect(const std::string& password)
{
    return add(compact(op("protect", {{"password", q(password)}})));
}
std::size_t spreadsheet_batch::is_protected() { return add(compact(op("is_protected", {}))); }
std::size_t spreadsheet_batch::unprotect(const std::string& password)
{
    return add(compact(op("unprotect", {{"password", q(password)}})));
}
std::size_t spreadsheet_batch::save() { return add(compact(op("save", {}))); }
std::size_t spreadsheet_batch::save_as(const fs::path& file, const std::string& filter)
{
    // Shares the "save" operation with save(); the presence of "path" is what tells the two apart.
    return add(compact(op("save", {{"path", q(file.string())}, {"filter", q(filter)}})));
}

std::string spreadsheet_batch::text() const
{
    // The stored strings are parsed again so that they nest as objects; appended as they are, they
    // would become quoted strings inside the array.
    QJsonArray steps;
    for (const std::string& st : steps_)
        steps.append(QJsonDocument::fromJson(QByteArray::fromStdString(st)).object());
    return compact(QJsonObject{
        {"workbook", q(workbook_.string())}, {"read_only", read_only_}, {"steps", steps}});
}

bool parse_address(std::string_view a, int& row, int& column)
{
    // Both "$" signs are optional and ignored, so "$B$12" and "B12" give the same result. The
    // outputs are written along the way, so row and column mean nothing after a false return.
    std::size_t i = 0;
    if (i < a.size() && a[i] == '$') ++i;
    column = 0;
    const std::size_t letters = i;
    // Letters count in base 26 without a zero: "AB" gives 1, then 1 * 26 + 2 = 28. After three
    // letters the loop stops, and a fourth fails the digit test below; together with the limit of
    // seven digits this keeps both numbers well within an int.
    while (i < a.size() && std::isalpha(static_cast<unsigned char>(a[i])) && i - letters < 3)
        column = column * 26 + (std::toupper(static_cast<unsigned char>(a[i++])) - 'A' + 1);
    if (i == letters) return false;
    if (i < a.size() && a[i] == '$') ++i;
    row = 0;
    const std::size_t digits = i;
    while (i < a.size() && std::isdigit(static_cast<unsigned char>(a[i])) && i - digits < 7)
        row = row * 10 + (a[i++] - '0');
    // The whole text must be used up, so "B12:C3" and "B12 " are refused, and so is row 0, since
    // rows start at 1.
    return i > digits && i == a.size() && row > 0;
}

std::string column_letters(int column)
{
    // Builds from the last letter to the first; the minus one makes up for the missing zero digit.
    // For 28, 27 % 26 = 1 gives "B" and 27 / 26 = 1 then gives "A", so "AB". Zero or less gives an
    // empty string.
    std::string out;
    for (; column > 0; column = (column - 1) / 26)
        out.insert(out.begin(), char('A' + (column - 1) % 26));
    return out;
}

namespace {

// After "R" or "C": "[n]" relative, "n" absolute, nothing the cell's own; false on a
// broken "[".
bool offset(std::string_view f, std::size_t& i, bool& relative, int& n)
{
    // The starting values already describe the bare form: relative with distance 0 is the cell's
    // own row or column.
    relative = true;
    n = 0;
    if (i < f.size() && f[i] == '[') {
        std::size_t j = i + 1;
        bool minus = false;
        if (j < f.size() && (f[j] == '-' || f[j] == '+')) minus = f[j++] == '-';
        const std::size_t digits = j;
        while (j < f.size() && std::isdigit(static_cast<unsigned char>(f[j])))
            n = n * 10 + (f[j++] - '0');
        // "[]", "[-]" and a missing "]" end here with i not yet moved. On success i is set just
        // past the bracket, so "[-1]" gives n = -1 and leaves i at whatever follows.
        if (j == digits || j >= f.size() || f[j] != ']') return false;
        if (minus) n = -n;
        i = j + 1;
        return true;
    }
    if (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i]))) {
        relative = false;
        while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i])))
            n = n * 10 + (f[i++] - '0');
    }
    return true;
}

// The characters that can continue a name. They decide on both sides whether an R or C stands on
// its own or belongs to a longer word.
bool word_char(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

} // namespace

std::string r1c1_to_a1(std::string_view f, int row, int column)
{
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < f.size();) {
        const char c = f[i];
        // A doubled quote inside a text switches this off and on again, so the text after it still
        // counts as quoted.
        if (c == '"') quoted = !quoted;
        // The character before must not belong to a name, or the C in "ABC" would be taken for a
        // column.
        const bool starts = !quoted && (c == 'R' || c == 'r' || c == 'C' || c == 'c') &&
                            (i == 0 || !word_char(f[i - 1]));
        if (starts) {
            // j reads ahead while i stays put. If the attempt fails, only the one character at i
            // is copied and scanning goes on behind it; this is how "ROUND(" passes through
            // unchanged, its R being followed by a word character.
            std::size_t j = i;
            bool has_row = false, has_column = false, row_rel = true, col_rel = true;
            int r = 0, k = 0;
            bool fine = true;
            if (f[j] == 'R' || f[j] == 'r') {
                ++j;
                has_row = true;
                fine = offset(f, j, row_rel, r);
            }
            if (fine && j < f.size() && (f[j] == 'C' || f[j] == 'c')) {
                ++j;
                has_column = true;
                fine = offset(f, j, col_rel, k);
            }
            // A reference ends where no name or call goes on.
            if (fine && (has_row || has_column) &&
                !(j < f.size() && (word_char(f[j]) || f[j] == '('))) {
                // Relative parts are added to the target cell and absolute ones taken as they are.
                // For "R[-1]C" in B3, row 3 - 1 = 2 and column 2 + 0 = 2 give "B2".
                const int at_row = row_rel ? row + r : r;
                const int at_column = col_rel ? column + k : k;
                std::string ref;
                // A1 puts the column before the row, the reverse of R1C1, so the column is written
                // first although it was read last.
                if (has_column) ref += (col_rel ? "" : "$") + column_letters(at_column);
                // With only one part the result is unfinished: "R2" is "$2" here and becomes
                // "$2:$2" below. In "R1:R3" the colon beside each half prevents that, giving
                // "$1:$3".
                if (has_row) ref += (row_rel ? "" : "$") + std::to_string(at_row);
                // A whole row or column alone ("R2", "C[1]") becomes a range of itself.
                if (has_row != has_column && !(j < f.size() && f[j] == ':') &&
                    !(i > 0 && f[i - 1] == ':'))
                    ref += ":" + ref;
                out += ref;
                i = j;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

calc_options installed_calc(const fs::path& program_folder, const fs::path& temp_folder)
{
    calc_options o;
    o.soffice = soffice_program();
    // Debian's own Python carries the UNO bridge (python3-uno); one earlier on the path
    // may not.
    std::error_code ec;
    o.python = fs::exists("/usr/bin/python3", ec)
                   ? fs::path("/usr/bin/python3")
                   : fs::path(QStandardPaths::findExecutable("python3").toStdString());
    o.script = program_folder / "office" / "spreadsheet_batch.py";
    o.temp_folder = temp_folder;
    return o;
}

calc_spreadsheet_app::calc_spreadsheet_app(calc_options options) : options_(std::move(options)) {}

bool calc_spreadsheet_app::installed() const
{
    // The error_code overloads make an unreadable path count as absent instead of throwing.
    std::error_code ec;
    return !options_.soffice.empty() && fs::exists(options_.soffice, ec) &&
           !options_.python.empty() && fs::exists(options_.python, ec) &&
           fs::exists(options_.script, ec);
}

batch_answer calc_spreadsheet_app::run(const spreadsheet_batch& batch)
{
    batch_answer answer;
    // Each failure leaves through here, so a failed answer never carries steps, even when some had
    // already been read.
    auto fail = [&](batch_failure f, std::string why) {
        answer.failure = f;
        answer.error = std::move(why);
        answer.steps.clear();
        return answer;
    };
    const std::string not_installed = "LibreOffice Calc is op deze computer niet geïnstalleerd.";
    if (!installed()) return fail(batch_failure::not_installed, not_installed);
    std::error_code ec;
    const std::string shown = batch.workbook().string();
    if (!fs::is_regular_file(batch.workbook(), ec))
        return fail(batch_failure::not_opened, "Het rekenblad " + shown + " bestaat niet.");

    // The batch, the answer and LibreOffice's profile in a folder of the run's own.
    const QString base = options_.temp_folder.empty()
                             ? QString()
                             : q((options_.temp_folder / "officeXXXXXX").string());
    // The trailing XXXXXX is replaced by a unique suffix, so runs at the same time do not share
    // files or a profile. The folder is removed when this object goes out of scope, on every way
    // out of the function.
    QTemporaryDir work = base.isEmpty() ? QTemporaryDir() : QTemporaryDir(base);
    if (!work.isValid())
        return fail(batch_failure::failed, "Er kan geen tijdelijke map worden aangemaakt.");
    const fs::path folder = work.path().toStdString();
    const fs::path batch_file = folder / "batch.json", answer_file = folder / "answer.json";
    {
        // The inner scope closes the file and so flushes it before the script is started to read
        // it.
        QFile f(q(batch_file.string()));
        if (!f.open(QIODevice::WriteOnly))
            return fail(batch_failure::failed, "Er kan geen tijdelijk bestand worden aangemaakt.");
        f.write(QByteArray::fromStdString(batch.text()));
    }

    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A session of its own, so that LibreOffice started by the script ends with it.
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(q(options_.python.string()),
            {q(options_.script.string()), q(batch_file.string()), q(answer_file.string()),
             q(options_.soffice.string()), q((folder / "profile").string())});
    if (!p.waitForStarted(10000))
        return fail(batch_failure::failed, "LibreOffice kan niet worden gestart.");
    if (!p.waitForFinished(int(options_.limit.count()))) {
        // After setsid the child leads a process group with its own pid as number, so the negative
        // pid reaches the processes it started as well. The test for a positive pid matters: kill
        // with 0 would hit this program's own group.
        const qint64 pid = p.processId();
        if (pid > 0) ::kill(-pid_t(pid), SIGKILL);
        p.kill();
        // Waits for the killed child to be collected before the QProcess and the temporary folder
        // are destroyed.
        p.waitForFinished(5000);
        return fail(batch_failure::timed_out, "LibreOffice heeft het rekenblad " + shown +
                                                  " niet binnen de tijd bewerkt.");
    }
    // Exit code 3 is the script's sign that something it needs is absent. It has to be tested
    // before the general check below, which would report any nonzero code as a plain failure.
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 3)
        return fail(batch_failure::not_installed, not_installed);
    QFile f(q(answer_file.string()));
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 ||
        !f.open(QIODevice::ReadOnly))
        return fail(batch_failure::failed,
                    "LibreOffice kan het rekenblad " + shown + " niet bewerken.");
    const QJsonObject all = QJsonDocument::fromJson(f.readAll()).object();
    // An "error" at the top level concerns the whole workbook. An error inside a step only fills
    // that step's own field below, so callers have to check each step even when the batch answer
    // is ok.
    if (all.contains("error"))
        return fail(batch_failure::not_opened,
                    "Het rekenblad " + shown + " kan niet worden geopend.");
    for (const QJsonValue& v : all.value("steps").toArray()) {
        const QJsonObject s = v.toObject();
        step_answer a;
        a.error = s.value("error").toString().toStdString();
        a.value = value_of(s.value("value"));
        // Three kinds of step share the text field; should an answer hold several of these keys,
        // the last one tested wins.
        if (s.contains("formula")) a.text = s.value("formula").toString().toStdString();
        if (s.contains("format")) a.text = s.value("format").toString().toStdString();
        if (s.contains("address")) a.text = s.value("address").toString().toStdString();
        // A missing "row" reads as 0, which callers can tell from a real row because rows start at
        // 1.
        a.row = s.value("row").toInt();
        for (const QJsonValue& e : s.value("sheets").toArray())
            a.sheets.push_back({e["name"].toString().toStdString(), e["visible"].toBool()});
        for (const QJsonValue& e : s.value("names").toArray())
            a.names.push_back(
                {e["name"].toString().toStdString(), e["reference"].toString().toStdString()});
        for (const QJsonValue& r : s.value("texts").toArray()) {
            std::vector<std::string>& cells = a.texts.emplace_back();
            for (const QJsonValue& t : r.toArray())
                cells.push_back(t.toString().toStdString());
        }
        answer.steps.push_back(std::move(a));
    }
    // Unreadable JSON parses to an empty object and so to no steps; for a batch that has steps,
    // this check turns that into a failure too.
    if (answer.steps.size() != batch.size())
        return fail(batch_failure::failed,
                    "LibreOffice kan het rekenblad " + shown + " niet bewerken.");
    return answer;
}

} // namespace office
