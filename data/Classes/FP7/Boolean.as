// Flash Player 7's Boolean.
// A declaration for the compiler: the player itself defines the class.
intrinsic class Boolean {
    function Boolean(value:Object);
    function toString():String;
    function valueOf():Boolean;
}
