/*
 * Sorts error numbers into named classes and decides how an error is answered. class_of searches
 * the table row by row, and both geterrorattribute and handling_of build on it. handling_of first
 * tries its own number lists and the method name, so a number's row settles the answer only when
 * none of those steps has claimed it.
 */
#include "app/errors/error_classes.h"

#include "platform/text/strings.h"

#include <algorithm>

namespace tarnok {

const std::vector<error_class>& error_classes()
{
    using h = error_handling;
    // The order of the rows counts for a number listed twice: 1643 and 1644 stand under "file" and
    // "print" and are found as "file"; 1542 is found as "cursor", not as "database". The table is
    // built on the first call and kept, so a pointer from class_of stays valid afterwards.
    static const std::vector<error_class> rows = {
        {"memory",
         {21, 22, 43, 1012, 1149, 1150, 1151, 1201, 1202, 1507, 1600, 1809, 1986, 2000},
         h::fatal},
        {"index", {5, 19, 20, 114, 1103, 1141, 1707}, h::window},
        {"disk", {56, 1410, 1157}, h::fatal},
        {"file",
         {1,    6,    7,    15,   41,   50,   54,   55,   102,  110,  111,  115,  116,
          117,  119,  120,  121,  127,  202,  255,  266,  297,  356,  392,  1102, 1104,
          1105, 1108, 1111, 1112, 1113, 1115, 1126, 1166, 1131, 1167, 1168, 1169, 1243,
          1245, 1246, 1294, 1298, 1509, 1510, 1637, 1643, 1644, 1705, 1708},
         h::window},
        {"command", {1405, 1411, 1412}, h::window},
        {"lock", {3, 108, 109, 130, 1502, 1503, 1106, 1585}, h::trivial},
        {"output", {216, 221, 222, 223, 227, 228, 332, 1002, 1153}, h::window},
        {"program or resource file",
         {67, 91, 1161, 1178, 1193, 1194, 1195, 1196, 1296, 1309, 1338},
         h::fatal},
        {"print", {124, 125, 1910, 1524, 1643, 1644, 1717}, h::trivial},
        {"activex",
         {1420, 1421, 1422, 1423, 1424, 1426, 1427, 1428, 1429, 1431, 1434, 1436, 1508},
         h::window},
        {"sql", {1465, 1466, 1471, 1474, 1475, 1476, 1477}, h::window},
        {"cursor",
         {1467, 1468, 1473, 1478, 1479, 1489, 1491, 1492, 1493, 1494, 1495, 1498, 1499, 1542, 1546,
          1547, 1548, 1568},
         h::window},
        {"odbc",
         {1480, 1481, 1482, 1483, 1484, 1485, 1486, 1487, 1496, 1497, 1522, 1523, 1525, 1526, 1527,
          1528, 1530},
         h::window},
        {"relational integrity", {1539, 1555, 1567, 1881, 1882, 1883, 1884, 1887}, h::window},
        {"datasession", {1540, 1545, 1549}, h::window},
        {"offline views", {2007, 2008, 2010, 2011, 2015, 2018}, h::window},
        {"database",
         {1529, 1531, 1534, 1535, 1536, 1537, 1538, 1541, 1542, 1550, 1551, 1552,
          1553, 1557, 1558, 1561, 1562, 1563, 1564, 1565, 1566, 1569, 1570},
         h::window},
    };
    return rows;
}

const error_class* class_of(int number)
{
    for (const error_class& c : error_classes())
        if (std::find(c.numbers.begin(), c.numbers.end(), number) != c.numbers.end()) return &c;
    return nullptr;
}

std::string geterrorattribute(int column, int number)
{
    const error_class* c = class_of(number);
    if (!c) return {};
    // Any column other than 2 gives the numbers, in table order and unsorted: for 1410, column 2
    // is "disk" and column 1 is "56,1410,1157".
    if (column == 2) return std::string(c->name);
    std::string out;
    for (int n : c->numbers)
        out += (out.empty() ? "" : ",") + std::to_string(n);
    return out;
}

error_handling handling_of(int number, std::string_view method)
{
    // 1539 and 1429 also have a row that would open the window; testing this list first keeps them
    // silent.
    static constexpr int ignored[] = {0, 4, 5, 30, 38, 39, 1539, 2028, 1429};
    if (std::find(std::begin(ignored), std::end(ignored), number) != std::end(ignored))
        return error_handling::ignored;
    // Lowered so that "Frm.Sheet.Paint" matches as well. This test comes before the known causes
    // and the classes, so even 1705 is ignored when raised there, while "frm.sheet.opslaan" goes
    // on to the steps below.
    const std::string m = text::lower(method);
    if (m.find(".sheet.") != std::string::npos && m.find(".sheet.opslaan") == std::string::npos)
        return error_handling::ignored;
    // 111, 202 and 1705 are also in the "file" row and would open the window if the class were
    // asked first. _error::known_cause has a case for each number here; one added without a case
    // there would pass with no message.
    static constexpr int known[] = {111, 202, 1705, 1733, 1958};
    if (std::find(std::begin(known), std::end(known), number) != std::end(known))
        return error_handling::known;
    const error_class* c = class_of(number);
    return c ? c->handling : error_handling::window;
}

} // namespace tarnok
