#pragma once
// The name of a round's file in the results folder:
//   2027-01-03_10-15-02_Иванов_Пётр_1a2b3c4d.json
// the local start time, the pupil's name made safe for every file system the
// folder may live on (a Windows share, a USB stick, a Linux server), and a
// random part, so two pupils of one name starting in the same second never
// meet. The name inside the file stays whole; this one only has to be a
// name, and a readable one.

#include <QDateTime>
#include <QString>

namespace fd::round {

// A file name at most this long in UTF-8 bytes fits every file system a school
// uses, eCryptfs's 143 bytes included, with room for the temporary name it is
// written under (fd::platform::temporaryFileName, 15 bytes more).
inline constexpr int MaxFileNameBytes = 120;

// The pupil's name as a piece of a file name: no character a file system
// refuses or a file manager shows in disguise (< > : " / \ | ? *, controls,
// direction marks, characters outside the Basic Multilingual Plane such as
// emoji: each becomes «_»), none of Windows' reserved device names (CON,
// aux.txt, COM1, ...), no leading or trailing dots and spaces, and short
// enough for roundFileName. Never empty.
QString safeName(const QString& pupil);

// random's eight hex digits end the name.
QString roundFileName(const QDateTime& localStart, const QString& pupil, quint32 random);
// Those eight lowercase hex digits: "1a2b3c4d". The round file holds them as its id.
QString randomPart(quint32 random);
// Whether a name has the shape roundFileName gives:
//   ГГГГ-ММ-ДД_ЧЧ-ММ-СС_<name>_<8 lowercase hex>.json
// The teacher's window reads a round by its content whatever its name; this
// tells the program's own name from a copy's («… (1).json»).
bool isRoundFileName(const QString& name);

} // namespace fd::round
