echo Car set wvydh78 prepared for race 03: Phoenix 200 at phoenix - qualify with lap times: qt
