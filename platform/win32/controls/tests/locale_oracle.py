"""What Python's datetime and ICU (python3-icu) say about dates, for the
locale tests to compare with. One answer line per question:

  ole V...                 the date and time of OLE dates ("invalid" outside 100..9999)
  days DATE...             OLE day numbers of dates (YYYY-MM-DD)
  short LOCALE DATETIME    ICU's short date and short time of a date and time
  pattern LOCALE PATTERN DATETIME   ICU's text of a date and time by a CLDR pattern
"""
import datetime
import sys

import icu

EPOCH = datetime.datetime(1899, 12, 30)


def ole(value):
    day = int(value)  # towards zero: the day; the fraction is the time of that day
    seconds = round(abs(value - day) * 86400)
    try:
        when = EPOCH + datetime.timedelta(days=day) + datetime.timedelta(seconds=seconds)
    except OverflowError:
        return "invalid"
    if when.year < 100:
        return "invalid"
    return when.strftime("%Y-%m-%d %H:%M:%S").rjust(19, "0")


def parse(text):
    return datetime.datetime.strptime(text, "%Y-%m-%dT%H:%M:%S")


def icu_text(fmt, when):
    fmt.setTimeZone(icu.TimeZone.getGMT())
    cal = icu.Calendar.createInstance(icu.TimeZone.getGMT(), icu.Locale("en_US"))
    cal.set(when.year, when.month - 1, when.day, when.hour, when.minute, when.second)
    return fmt.format(cal.getTime()).replace("\u202f", " ").replace("\u00a0", " ")


def main():
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "ole":
            print(ole(float(words[1])))
        elif words[0] == "days":
            date = datetime.datetime.strptime(words[1], "%Y-%m-%d")
            print((date - EPOCH).days)
        elif words[0] == "short":
            locale = icu.Locale(words[1])
            when = parse(words[2])
            date = icu.DateFormat.createDateInstance(icu.DateFormat.kShort, locale)
            time = icu.DateFormat.createTimeInstance(icu.DateFormat.kShort, locale)
            print(icu_text(date, when) + "|" + icu_text(time, when))
        elif words[0] == "pattern":
            fmt = icu.SimpleDateFormat(words[2].replace("_", " "), icu.Locale(words[1]))
            print(icu_text(fmt, parse(words[3])))
        sys.stdout.flush()


main()
