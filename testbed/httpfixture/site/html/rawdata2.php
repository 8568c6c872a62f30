Updated: 08-17-02 12:00;Selvane roid database
101;Alpha Core;Nav 1;12345;-4000;88249;prec. metals;small;
102;Alpha Core;Nav 1;-1250;300;77000;ice;big;
103;Alpha Core;Nav 2;5000;5000;-5000;semifluxor;chip;
104;Beta Reach;Gate West;100;200;300;radioactive;med.;
105;Beta Reach;Gate West;-100049;250;0;custom;chip;
106;Coral Deep;Station Q;777777;-888888;999999;Radioactive;huge;
