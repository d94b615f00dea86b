echo Car set wvydh78 prepared for race 04: Long Beach GP at longbch
