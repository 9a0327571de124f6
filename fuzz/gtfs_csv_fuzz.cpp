// The comma-separated reader of GTFS tables, on its own and under the readers
// of stops.txt, routes.txt, calendar.txt and calendar_dates.txt, with the
// time and date fields parsed as the import parses them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/data_error.hpp"
#include "tools/gtfs/csv_reader.hpp"
#include "tools/gtfs/gtfs_tables.hpp"
#include "tools/gtfs/service_days.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pendlix;
  using namespace pendlix::gtfs;
  const std::string text(reinterpret_cast<const char*>(data), size);

  try {
    CsvTable table("fuzz.txt", text);
    const int time = table.Column("arrival_time");
    const int date = table.Column("date");
    const int id = table.Column("stop_id");
    std::size_t lastLine = 0;
    table.ForEachRow([&](const CsvRow& row) {
      (void)ParseGtfsTime(row[time]);
      (void)ParseGtfsDate(row[date]);
      (void)row[id].size();
      if (row.line <= lastLine) __builtin_trap();  // rows come in line order
      lastLine = row.line;
    });
  } catch (const DataError&) {
  }
  try {
    (void)ReadStops(text);
  } catch (const DataError&) {
  }
  try {
    (void)ReadRoutes(text);
  } catch (const DataError&) {
  }
  try {
    const ServiceCalendar weekly(text, std::nullopt);
    (void)weekly.Count();
  } catch (const DataError&) {
  }
  try {
    const ServiceCalendar dates(std::nullopt, text);
    (void)dates.Count();
  } catch (const DataError&) {
  }
  return 0;
}
