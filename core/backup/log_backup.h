#pragma once
// The backup log the user reads, from the database tool's own output.  The tool writes English
// lines, and thousands of them ("gbak:writing privilege for user SYSDBA" once per right, a
// line per column, index and generator): the log keeps its steps in Portuguese, one line per
// table with its records, and leaves the details of each step out.  A line the tool writes
// that is not known here (an error, a warning) is kept as it came, so that it reaches the user
// whole.

#include <QSet>
#include <QString>

namespace vx::backup {

class LogBackup
{
public:
    // The log's line for one line of the tool; empty when the line is a detail left out.
    QString traduz(const QString &linha);

private:
    QSet<QString> resumidos_;   // kinds of detail already summed up by a line of their own
};

} // namespace vx::backup
