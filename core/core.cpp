// The data and calendar core: record store, records, values, settings, language, holidays.
