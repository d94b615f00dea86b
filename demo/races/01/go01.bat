echo Car set wvydh78 prepared for race 01: Grand Prix of Miami at miami
