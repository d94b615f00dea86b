echo Car set wvydh78 prepared for race 02: Gold Coast IndyCar at surfers
