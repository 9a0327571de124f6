/*
 * Derives the searches' shared lookup structures from one data set.
 */
#include "search/timetable.hpp"

namespace pendlix {

// index_ and members_ each take only `data`, not each other.
PreparedTimetable::PreparedTimetable(const Dataset& data)
    : data_(data), index_(data), members_(data) {}

}  // namespace pendlix
