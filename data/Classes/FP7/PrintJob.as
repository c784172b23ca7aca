// Flash Player 7's PrintJob: printing pages.
// A declaration for the compiler: the player itself defines the class.
intrinsic class PrintJob {
    var orientation:String;
    var pageHeight:Number;
    var pageWidth:Number;
    var paperHeight:Number;
    var paperWidth:Number;
    function PrintJob();
    function addPage(target:Object, printArea:Object, options:Object, frameNumber:Number):Boolean;
    function send():Void;
    function start():Boolean;
}
